#ifndef N_DATARULES_H
#define N_DATARULES_H
//------------------------------------------------------------------------------
/**
    @class nDataRules
    @ingroup Kernel

    What a persistence file from outside the program (a file in the
    player's home, which anyone may have handed the player) may do while
    it loads: name one of the given script servers as its parser, make
    objects of the named classes below the object it loads into, nested
    no deeper than a save may nest them, no more of them than the limit,
    and call the named commands on them with strings no longer than the
    limit, and nothing else. Such a file is data; these rules keep it
    from being a program, and its size and counts, never a clock, bound
    the work of reading it: a file that keeps to them loads on any
    machine, however slow.

    The rules are one place for the reader and the writer: a tree that
    Admits() passes is written as a file that loads again under the same
    rules, in either form.
*/
#include "util/nstring.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class nCmd;
class nRoot;

class nDataRules
{
public:
    /// how many objects a file may nest, the object it loads into counted;
    /// the persistence server saves no deeper (nPersistServer::MaxNesting)
    static constexpr int MaxNesting = 256;

    /// the counts a file may reach
    struct Limits
    {
        int64_t maxBytes;  ///< the size of the whole file
        int maxObjects;    ///< objects, the one it loads into counted
        int maxString;     ///< bytes of an object's name or a string value
    };

    /// 'nameChars': the only characters an object's name may hold, any when
    /// empty (the users of such a file may address its objects by names
    /// that only these characters keep whole)
    nDataRules(std::vector<std::string> parsers, std::vector<std::string> classes, std::vector<std::string> commands,
               const Limits& limits, std::string nameChars = "");

    /// whether the file may name a script server of this class as its parser
    bool AllowsParser(const char* parserClass) const;
    /// whether an object of this class (by its module name) may be made
    bool AllowsClass(const char* className) const;
    /// whether a command of this name may be called
    bool AllowsCommand(const char* cmdName) const;
    /// whether a name or a string value of this many bytes may be set
    bool AllowsString(size_t length) const { return length <= (size_t)this->limits.maxString; }
    /**
        Whether an object may have this name: no longer than the string
        limit and holding only the name characters (when there are any).
        Results: true; or false with why in 'why'.
    */
    bool AllowsName(const char* name, nString& why) const;
    /**
        Whether the command's input arguments keep to the string limit.
        Results: true; or false with why in 'why' (the value is then not
        set: it costs only itself).
    */
    bool AllowsArgs(nCmd* cmd, nString& why) const;
    int64_t GetMaxBytes() const { return this->limits.maxBytes; }
    int GetMaxObjects() const { return this->limits.maxObjects; }
    int GetMaxString() const { return this->limits.maxString; }

    /**
        Whether the tree, saved as a file (in either form), loads again
        under these rules: its classes, its nesting, its number of
        objects, its names and string values, and the bytes it takes.
        A writer of such files asks before it saves.
        Results: true; or false with the first rule it breaks in 'why'.
        Side effects: none.
    */
    bool Admits(nRoot* tree, nString& why) const;

private:
    std::vector<std::string> parsers;
    std::vector<std::string> classes;
    std::vector<std::string> commands;
    Limits limits;
    std::string nameChars;
};
#endif
