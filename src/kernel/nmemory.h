#ifndef N_MEMORY_H
#define N_MEMORY_H
//------------------------------------------------------------------------------
/**
    @file nmemory.h

    Statistics of the engine's allocator. Every block of the program passes
    through n_malloc and the replaced global operators, which keep running
    totals so the kernel can publish them without walking a heap. When an
    allocation fails, they run the program's new handler, as the
    standard's operator new does.
*/
#include "kernel/ntypes.h"

struct nMemoryStats
{
    long long highWaterSize;    ///< largest number of bytes ever allocated at once
    long long totalSize;        ///< bytes allocated now
    long long totalCount;       ///< blocks allocated now
};

/// read the allocator's running totals; the calling thread's latest blocks
/// are moved into them first, other threads' within a batch (64 KiB)
nMemoryStats nMemoryGetStats();

/// switch the per-call trace on or off (off by default)
void nMemorySetTrace(bool on);

/// from now on an allocation that fails (n_malloc, n_calloc, n_realloc, new)
/// ends the program through its abrupt end, which saves what its hook
/// saves; a reserve kept until then gives that save room. Without it they
/// return null, and new throws std::bad_alloc.
void nMemoryEndWhenExhausted();

#endif
