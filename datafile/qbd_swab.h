#ifndef QBD_SWAB_H
#define QBD_SWAB_H

namespace quendle_binary_data {

// Byte-order record handed to the binary value readers. Values are always
// read most significant byte first, so it holds nothing and does nothing; a
// file written in another byte order fails the check cycle instead.
struct qbd_swab {};

}  // namespace quendle_binary_data

#endif
