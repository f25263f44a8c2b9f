#ifndef N_TCLDATAREADER_H
#define N_TCLDATAREADER_H
//------------------------------------------------------------------------------
/**
    @class nTclDataReader
    @ingroup Script

    Reads a persistence script from outside the program (a file in the
    player's home) as the data it is meant to be, never as a program: it
    parses the text with Tcl's own parser but evaluates nothing. Each
    command must be one a persistence script holds ("new class name",
    "sel path", ".command args") with plain words (no substitution), make
    only the classes the rules allow, no more objects and no deeper than
    they allow, and stay inside the object the file loads into; a file
    that does anything else is unreadable. A value that cannot be set (a
    command its object does not know or refuses, arguments that do not
    fit it, a string longer than the rules allow) costs only that value,
    as in a binary file.
*/
#include "kernel/ndataskiplog.h"
#include "util/nstring.h"

#include <string>
#include <vector>

class nDataRules;
class nObject;
class nRoot;

class nTclDataReader
{
public:
    /// 'top' is the object the file loads into; 'fileName' names it in messages
    nTclDataReader(const nDataRules& rules, nObject* top, const char* fileName);

    /**
        Reads the script text command by command. Results: true when every
        command kept to the rules (a value refused is reported and read
        past); false at the first that did not, with why (and the line) in
        'error'. Side effects: the objects the commands make and the values
        they set; the values not set are logged, one line for each kind.
    */
    bool Read(const char* text, int size, nString& error);

    /**
        How deep Tcl's parser could nest itself on the text, at most: it
        goes one level deeper for each command substitution "[" and each
        variable "$" inside another, so their number bounds it whatever
        braces and quotes around them mean. A backslash escapes the
        character after it. Results: that number. Side effects: none.
    */
    static int ParserNestingBound(const char* text, int size);

private:
    /// Read without the report of the values not set
    bool ReadCommands(const char* text, int size, nString& error);
    bool RunCommand(const std::vector<std::string>& words, nString& error);
    bool New(const std::vector<std::string>& words, nString& error);
    bool Sel(const std::vector<std::string>& words, nString& error);
    bool Member(const std::vector<std::string>& words, nString& error);
    /// a value that is not set: counted by its kind (logged with the file and the line
    /// of the kind's first) when reading ends; reading goes on
    void Skip(const char* cmdName, const char* why);
    /// whether the object is the one the file loads into or lies below it
    bool Inside(const nObject* obj) const;
    /// how many objects lie between the loaded object and obj (0 for the loaded object)
    int Depth(const nRoot* obj) const;

    const nDataRules& rules;
    nObject* top;
    const char* fileName;
    int line = 1;   ///< the line of the command being read
    int made = 0;   ///< the "new" commands read so far
    nDataSkipLog skips;
};
#endif
