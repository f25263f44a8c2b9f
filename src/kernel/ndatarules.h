#ifndef N_DATARULES_H
#define N_DATARULES_H
//------------------------------------------------------------------------------
/**
    @class nDataRules
    @ingroup Kernel

    What a persistence file from outside the program (a file in the
    player's home, which anyone may have handed the player) may do while
    it loads: make objects of the named classes below the object it loads
    into, call the named commands on them, and nothing else, within a
    time. Such a file is data; these rules keep it from being a program.
*/
#include "util/nstring.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class nRoot;


class nDataRules
{
public:
    /// how many objects a file may nest, the object it loads into counted
    static constexpr int MaxNesting = 256;

    /// the counts a file may reach
    struct Limits
    {
        int64_t maxBytes;  ///< the size of the whole file
        int maxObjects;    ///< objects, the one it loads into counted
        int maxString;     ///< bytes of an object's name or a string value
    };

    nDataRules(std::vector<std::string> classes, std::vector<std::string> commands, int timeLimitMs,
               const Limits& limits = {INT64_MAX, 0x7fffffff, 0x7fffffff});

    /// whether an object of this class (by its module name) may be made
    bool AllowsClass(const char* className) const;
    /// whether a command of this name may be called
    bool AllowsCommand(const char* cmdName) const;
    /// how long a whole file may take to load
    int GetTimeLimitMs() const { return this->timeLimitMs; }
    /// whether a name or a string value of this many bytes may be set
    bool AllowsString(size_t length) const { return length <= (size_t)this->limits.maxString; }
    int64_t GetMaxBytes() const { return this->limits.maxBytes; }
    int GetMaxObjects() const { return this->limits.maxObjects; }
    int GetMaxString() const { return this->limits.maxString; }
    /**
        Whether the tree, saved as a file (in either form), loads again
        under these rules. Results: true; or false with why.
    */
    bool Admits(nRoot* tree, nString& why) const;

private:
    std::vector<std::string> classes;
    std::vector<std::string> commands;
    int timeLimitMs;
    Limits limits;
};
#endif
