#ifndef BENCH_BENCHSCRATCH_H
#define BENCH_BENCHSCRATCH_H
//------------------------------------------------------------------------------
//  The benchmark programs' files live in a directory of the program's own,
//  so that two runs at once (two checkouts' suites on one machine) never
//  write, read or remove each other's: a fixed name let one run delete the
//  file another was loading.
//------------------------------------------------------------------------------
#include <cstdlib>
#include <filesystem>
#include <string>

/**
 * BenchScratchDir --
 *
 * Results: a new directory below the system's temporary directory, made
 *     on the first call, without a trailing '/'.
 * Side effects: the directory and everything in it are removed when the
 *     program ends; the program aborts when none can be made.
 */
inline const std::string& BenchScratchDir()
{
    struct Scratch
    {
        std::string path = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
        Scratch()
        {
            if (!mkdtemp(this->path.data())) abort();
        }
        ~Scratch()
        {
            std::error_code error;
            std::filesystem::remove_all(this->path, error);
        }
    };
    static const Scratch scratch;
    return scratch.path;
}

#endif
