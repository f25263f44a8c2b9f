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
    only the classes and call only the commands the persistence server's
    rules allow, and stay inside the object the file loads into.
*/
#include "util/nstring.h"

#include <string>
#include <vector>

class nDataRules;
class nObject;
class nRoot;

class nTclDataReader
{
public:
    /// 'top' is the object the file loads into
    nTclDataReader(const nDataRules& rules, nObject* top);

    /**
        Reads the script text command by command. Results: true when every
        command was allowed and ran; false at the first that was not, or
        that failed, with why (and the line) in 'error'. Side effects: the
        objects the commands make and the values they set.
    */
    bool Read(const char* text, int size, nString& error);

private:
    bool RunCommand(const std::vector<std::string>& words, nString& error);
    bool New(const std::vector<std::string>& words, nString& error);
    bool Sel(const std::vector<std::string>& words, nString& error);
    bool Member(const std::vector<std::string>& words, nString& error);
    /// whether the object is the one the file loads into or lies below it
    bool Inside(const nObject* obj) const;

    const nDataRules& rules;
    nObject* top;
};
#endif
