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
#include <string>
#include <vector>


class nDataRules
{
public:
    nDataRules(std::vector<std::string> classes, std::vector<std::string> commands, int timeLimitMs);

    /// whether an object of this class (by its module name) may be made
    bool AllowsClass(const char* className) const;
    /// whether a command of this name may be called
    bool AllowsCommand(const char* cmdName) const;
    /// how long a whole file may take to load
    int GetTimeLimitMs() const { return this->timeLimitMs; }

private:
    std::vector<std::string> classes;
    std::vector<std::string> commands;
    int timeLimitMs;
};
#endif
