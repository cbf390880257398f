#ifndef WRITE_WHOLE_H
#define WRITE_WHOLE_H

// Writes the range [first, last) to descriptor, going on after a short write
// or an interruption.  False when a write fails (errno tells why); what was
// written before it stays written.
bool write_whole(int descriptor, const char* first, const char* last);

#endif
