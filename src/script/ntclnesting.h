#ifndef N_TCLNESTING_H
#define N_TCLNESTING_H
//------------------------------------------------------------------------------
/**
    @class nTclNesting
    @ingroup Script

    How deeply a script's brackets, braces and quotes nest, as Tcl's parser
    will see them. Tcl parses and compiles nested commands by recursion on
    the thread's stack, so a script nested deeply enough (a damaged file:
    a long run of "[") ends the program with a signal before Tcl could say
    anything. A file is measured before Tcl sees it and refused beyond
    MaxDepth.

    The measure errs on the deep side, never the shallow one: text inside
    braces may become a script later (a procedure body), so the brackets
    in it count too; quotes count as a level wherever Tcl reads them as a
    word's quotes. Scanning is linear in the text and uses no recursion.
*/
#include <cstddef>

class nTclNesting
{
public:
    /// the deepest nesting a script file may have; Tcl's parser holds
    /// many times this on the main thread's stack, sanitizers included
    static constexpr int MaxDepth = 512;

    /// where a text first nests deeper than a limit
    struct Excess
    {
        /// true when the text stays within the limit
        bool within = true;
        /// the line (from 1) where it first went deeper, when not within
        int line = 0;
    };

    /// measures 'size' bytes of script text against 'limit' levels
    static Excess Check(const char* text, size_t size, int limit);
    /// the deepest nesting of 'size' bytes of script text
    static int Depth(const char* text, size_t size);
};
#endif
