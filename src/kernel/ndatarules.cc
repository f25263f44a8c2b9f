//------------------------------------------------------------------------------
//  ndatarules.cc
//------------------------------------------------------------------------------
#include "kernel/ndatarules.h"
#include "kernel/ncmd.h"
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
 *     of file, without its line's indentation: a string written with
 *     every character escaped, a path in full, any number in its longest
 *     form.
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
        default: return 256;  // up to four floats in their longest form
    }
}

/// Results: false, with 'why' saying what about the object breaks the rules
bool Breaks(nString& why, const nRoot* obj, const char* what)
{
    why = "'";
    why.Append(obj->GetFullName());
    why.Append("' ");
    why.Append(what);
    return false;
}

}  // namespace

nDataRules::nDataRules(std::vector<std::string> p, std::vector<std::string> cl, std::vector<std::string> cmds,
                       const Limits& l, std::string chars) :
    parsers(std::move(p)),
    classes(std::move(cl)),
    commands(std::move(cmds)),
    limits(l),
    nameChars(std::move(chars))
{
}

bool nDataRules::AllowsName(const char* name, nString& why) const
{
    const size_t length = strlen(name);
    if (!this->AllowsString(length))
    {
        why = "an object's name longer than ";
        why.AppendInt(this->limits.maxString);
        why.Append(" bytes");
        return false;
    }
    const size_t other = this->nameChars.empty() ? std::string::npos : std::string(name).find_first_not_of(this->nameChars);
    if (other == std::string::npos) return true;
    why = "the name '";
    why.Append(name);
    why.Append("' holds '");
    why.Append(std::string(1, name[other]).c_str());
    why.Append("', which such a file's names may not hold");
    return false;
}

bool nDataRules::AllowsParser(const char* parserClass) const
{
    return Listed(this->parsers, parserClass);
}

bool nDataRules::AllowsClass(const char* className) const
{
    return Listed(this->classes, className);
}

bool nDataRules::AllowsCommand(const char* cmdName) const
{
    return Listed(this->commands, cmdName);
}

bool nDataRules::AllowsArgs(nCmd* cmd, nString& why) const
{
    bool ok = true;
    cmd->Rewind();
    for (int i = 0; i < cmd->GetNumInArgs() && ok; i++)
    {
        const nArg* arg = cmd->In();
        if (arg->GetType() != nArg::String || !arg->GetS()) continue;
        const size_t length = strlen(arg->GetS());
        ok = this->AllowsString(length);
        if (!ok)
        {
            why = "a string of ";
            why.AppendInt((int)n_min(length, (size_t)0x7fffffff));
            why.Append(" bytes is longer than the ");
            why.AppendInt(this->limits.maxString);
            why.Append(" such a file may set");
        }
    }
    cmd->Rewind();
    return ok;
}

/*
 * Admits --
 *     Walks the tree without recursion (it may be deeper than the stack
 *     allows) and adds up the bytes each object takes in the larger form,
 *     the text form, one tab per nesting level on each of its lines.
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
        if (++objects > this->limits.maxObjects)
        {
            why = "it holds more than ";
            why.AppendInt(this->limits.maxObjects);
            why.Append(" objects");
            return false;
        }
        if (depth > MaxNesting) return Breaks(why, obj, "is nested deeper than such a file may nest");
        if (!this->AllowsClass(obj->GetClass()->GetName()))
        {
            return Breaks(why, obj, "is of a class such a file may not hold");
        }
        const size_t nameLength = strlen(obj->GetName());
        if (!this->AllowsString(nameLength)) return Breaks(why, obj, "has a name longer than such a file may hold");
        // the loaded object's own name is the reader's, not the file's
        nString nameWhy;
        if (depth > 1 && !this->AllowsName(obj->GetName(), nameWhy))
        {
            return Breaks(why, obj, "has a name such a file may not hold");
        }
        const nEnv* env = obj->IsA("nenv") ? static_cast<const nEnv*>(obj) : nullptr;
        if (env && env->GetType() == nArg::String && env->GetS() && !this->AllowsString(strlen(env->GetS())))
        {
            return Breaks(why, obj, "holds a text longer than such a file may hold");
        }
        // the "new", "sel" and "sel .." lines, and the value's line
        bytes += 3 * (int64_t)depth + 24 + (int64_t)strlen(obj->GetClass()->GetName()) + 2 * (int64_t)nameLength;
        bytes += depth + ValueBytes(obj);
        for (nRoot* c = obj->GetHead(); c; c = c->GetSucc()) open.emplace_back(c, depth + 1);
    }
    if (bytes > this->limits.maxBytes)
    {
        why = "it would take more than the ";
        why.AppendInt((int)n_min(this->limits.maxBytes, (int64_t)0x7fffffff));
        why.Append(" bytes such a file may take");
        return false;
    }
    return true;
}
