//------------------------------------------------------------------------------
//  ndatarules.cc
//------------------------------------------------------------------------------
#include "kernel/ndatarules.h"

#include <algorithm>
#include <utility>

namespace
{

/// whether the name is one of the list's; an absent name is none
bool Listed(const std::vector<std::string>& names, const char* name)
{
    return name && std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

nDataRules::nDataRules(std::vector<std::string> cl, std::vector<std::string> cmds, int ms) :
    classes(std::move(cl)),
    commands(std::move(cmds)),
    timeLimitMs(ms)
{
}

bool nDataRules::AllowsClass(const char* className) const
{
    return Listed(this->classes, className);
}

bool nDataRules::AllowsCommand(const char* cmdName) const
{
    return Listed(this->commands, cmdName);
}
