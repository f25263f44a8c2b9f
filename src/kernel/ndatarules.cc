//------------------------------------------------------------------------------
//  ndatarules.cc
//------------------------------------------------------------------------------
#include "kernel/ndatarules.h"
#include "kernel/nenv.h"
#include "kernel/nroot.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{

/// whether the name is one of the list's; an absent name is none
bool Listed(const std::vector<std::string>& names, const char* name)
{
    return name && std::find(names.begin(), names.end(), name) != names.end();
}

/*
 * ValueBytes --
 *     Results: the most bytes the value of an nenv takes in either form
 *     of file: a string with every character escaped, a path in full,
 *     any number in its longest form.
 */
int64_t ValueBytes(const nRoot* obj)
{
    if (!obj->IsA("nenv")) return 0;
    const nEnv* env = static_cast<const nEnv*>(obj);
    switch (env->GetType())
    {
        case nArg::String: return 16 + 2 * (int64_t)(env->GetS() ? strlen(env->GetS()) : 0);
        case nArg::Object: return 16 + N_MAXPATH;
        case nArg::Void: return 0;
        default: return 96;
    }
}

}  // namespace

nDataRules::nDataRules(std::vector<std::string> cl, std::vector<std::string> cmds, int ms, const Limits& l) :
    classes(std::move(cl)),
    commands(std::move(cmds)),
    timeLimitMs(ms),
    limits(l)
{
}

/*
 * Admits --
 *     Walks the tree without recursion and adds up the bytes each object
 *     takes in the larger form, the text form, one tab per nesting level
 *     on each of its lines.
 */
bool nDataRules::Admits(nRoot* tree, nString& why) const
{
    n_assert(tree);
    int64_t bytes = 128 + (int64_t)strlen(tree->GetClass()->GetName());
    int objects = 0;
    std::vector<std::pair<nRoot*, int>> open{{tree, 1}};
    while (!open.empty())
    {
        const auto [obj, depth] = open.back();
        open.pop_back();
        why = "'";
        why.Append(obj->GetFullName());
        if (++objects > this->limits.maxObjects) why = "it holds more than the objects such a file may hold";
        else if (depth > MaxNesting) why.Append("' is nested deeper than such a file may nest");
        else if (!this->AllowsClass(obj->GetClass()->GetName())) why.Append("' is of a class such a file may not hold");
        else if (!this->AllowsString(strlen(obj->GetName()))) why.Append("' has a name longer than such a file may hold");
        else
        {
            const nEnv* env = obj->IsA("nenv") ? static_cast<const nEnv*>(obj) : nullptr;
            if (env && env->GetType() == nArg::String && env->GetS() && !this->AllowsString(strlen(env->GetS())))
            {
                why.Append("' holds a text longer than such a file may hold");
            }
            else why.Delete();
        }
        if (!why.IsEmpty()) return false;
        bytes += 4 * (int64_t)depth + 24 + (int64_t)strlen(obj->GetClass()->GetName()) + 2 * (int64_t)strlen(obj->GetName());
        bytes += ValueBytes(obj);
        for (nRoot* c = obj->GetHead(); c; c = c->GetSucc()) open.emplace_back(c, depth + 1);
    }
    if (bytes <= this->limits.maxBytes) return true;
    why = "it would take more bytes than such a file may take";
    return false;
}

bool nDataRules::AllowsClass(const char* className) const
{
    return Listed(this->classes, className);
}

bool nDataRules::AllowsCommand(const char* cmdName) const
{
    return Listed(this->commands, cmdName);
}
