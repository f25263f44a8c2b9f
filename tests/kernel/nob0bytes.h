#ifndef TESTS_KERNEL_NOB0BYTES_H
#define TESTS_KERNEL_NOB0BYTES_H
//------------------------------------------------------------------------------
//  The bytes of binary persistence files, built by hand: little-endian
//  integers, strings with a 16-bit length, the header and the blocks.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#include <cstdint>
#include <string>

namespace nob0
{

inline std::string U16(uint16_t v)
{
    return std::string{(char)(v & 0xff), (char)(v >> 8)};
}

inline std::string U32(uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; i++) s += (char)((v >> (8 * i)) & 0xff);
    return s;
}

inline std::string Str(const std::string& s)
{
    return U16((uint16_t)s.size()) + s;
}

/// the magic and the header text of a file whose object has the class
inline std::string Header(const char* cls)
{
    return U32(N_FOURCC('N', 'O', 'B', '0')) + Str(std::string("$parser:nbinscriptserver$ $class:") + cls + "$");
}

inline std::string New(const char* cls, const char* name)
{
    return U32(N_FOURCC('_', 'n', 'e', 'w')) + Str(cls) + Str(name);
}

inline std::string Sel(const char* path)
{
    return U32(N_FOURCC('_', 's', 'e', 'l')) + Str(path);
}

/// a command block: the id, the length of the argument bytes, the bytes
inline std::string Cmd(nFourCC id, const std::string& args)
{
    return U32(id) + U16((uint16_t)args.size()) + args;
}

/// nenv's "seti" with the value
inline std::string SetI(int v)
{
    return Cmd(N_FOURCC('S', 'E', 'T', 'I'), U32((uint32_t)v));
}

}  // namespace nob0

#endif
