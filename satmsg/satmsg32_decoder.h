#ifndef SATMSG32_DECODER_H
#define SATMSG32_DECODER_H

// How satmsg32 decodes the vehicle's legacy 32-byte satellite status message.

#include "decoder_support.h"

extern const decoder_steps satmsg32_decoder;

#endif
