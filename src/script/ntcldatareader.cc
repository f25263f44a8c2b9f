//------------------------------------------------------------------------------
//  ntcldatareader.cc
//------------------------------------------------------------------------------
#include "script/ntcldatareader.h"
#include "script/ntclargs.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "kernel/ndatarules.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "kernel/nroot.h"

#include <tcl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

/*
 * WordText --
 *     The value of one parsed word when it holds only text and backslash
 *     sequences: what Tcl would make of it without running anything.
 * Results: true with the value in 'text'; false for a word with a
 *     command or variable substitution, or an {*} expansion.
 * Side effects: none.
 */
bool WordText(const Tcl_Token* word, std::string& text)
{
    if (word->type != TCL_TOKEN_WORD && word->type != TCL_TOKEN_SIMPLE_WORD) return false;
    text.clear();
    for (int i = 1; i <= word->numComponents; i++)
    {
        const Tcl_Token& part = word[i];
        if (part.type == TCL_TOKEN_TEXT)
        {
            text.append(part.start, (size_t)part.size);
        }
        else if (part.type == TCL_TOKEN_BS)
        {
            char buf[TCL_UTF_MAX + 1];
            const int len = Tcl_UtfBackslash(part.start, nullptr, buf);
            text.append(buf, (size_t)len);
        }
        else
        {
            return false;
        }
    }
    return true;
}

/// "line N: " and the text
nString AtLine(int line, const std::string& text)
{
    nString s("line ");
    s.AppendInt(line);
    s.Append(": ");
    s.Append(text.c_str());
    return s;
}

/// whether the name can only be a child's: no path, no dots of paths
bool IsChildName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

nTclDataReader::nTclDataReader(const nDataRules& r, nObject* t, const char* name) :
    rules(r),
    top(t),
    fileName(name ? name : ""),
    skips(this->fileName)
{
}

int nTclDataReader::ParserNestingBound(const char* text, int size)
{
    int count = 0;
    for (int i = 0; i < size; i++)
    {
        if (text[i] == '\\') i++;
        else if (text[i] == '[' || text[i] == '$') count++;
    }
    return count;
}

int nTclDataReader::Depth(const nRoot* obj) const
{
    int depth = 0;
    for (; obj && obj != this->top; obj = obj->GetParent()) ++depth;
    return depth;
}

void nTclDataReader::Skip(const char* cmdName, const char* why)
{
    char where[64];
    snprintf(where, sizeof(where), "': line %d: '.", this->line);
    this->skips.Add(std::string(cmdName) + ": " + why,
                    std::string("*** data file '") + this->fileName + where + cmdName + "' not set: " + why);
}

bool nTclDataReader::Inside(const nObject* obj) const
{
    if (obj == this->top) return true;
    if (!obj || !obj->IsA("nroot")) return false;
    for (const nRoot* o = static_cast<const nRoot*>(obj); o; o = o->GetParent())
    {
        if (o == this->top) return true;
    }
    return false;
}

/*
 * Read, ReadCommands --
 *     One command at a time: Tcl_ParseCommand splits it into words (no
 *     interpreter is given, so nothing is evaluated), comments and empty
 *     commands are passed over, and the words must all be plain. Tcl's
 *     parser calls itself for each nested substitution: a text that could
 *     nest it deeper than a data file nests objects never reaches it.
 */
bool nTclDataReader::Read(const char* text, int size, nString& error)
{
    const bool ok = this->ReadCommands(text, size, error);
    this->skips.Report();
    return ok;
}

bool nTclDataReader::ReadCommands(const char* text, int size, nString& error)
{
    if (ParserNestingBound(text, size) > nDataRules::MaxNesting)
    {
        error = "the text holds more than ";
        error.AppendInt(nDataRules::MaxNesting);
        error.Append(" '[' and '$', which could nest deeper than a data file may; it is not parsed");
        return false;
    }
    const char* pos = text;
    const char* const end = text + size;
    int& line = this->line;
    line = 1;
    const char* counted = text;
    std::vector<std::string> words;
    while (pos < end)
    {
        Tcl_Parse parse;
        if (Tcl_ParseCommand(nullptr, pos, (int)(end - pos), 0, &parse) != TCL_OK)
        {
            line += (int)std::count(counted, pos, '\n');
            error = AtLine(line, "the text is not a whole command (an open quote, brace or bracket)");
            return false;
        }
        line += (int)std::count(counted, parse.commandStart, '\n');
        counted = parse.commandStart;
        words.clear();
        bool plain = true;
        const Tcl_Token* token = parse.tokenPtr;
        for (int w = 0; w < parse.numWords && plain; w++)
        {
            words.emplace_back();
            plain = WordText(token, words.back());
            token += token->numComponents + 1;
        }
        pos = parse.commandStart + parse.commandSize;
        Tcl_FreeParse(&parse);
        if (!plain)
        {
            error = AtLine(line, "a data file holds plain words only: no [command], $variable or {*}");
            return false;
        }
        if (!words.empty() && !this->RunCommand(words, error))
        {
            error = AtLine(line, error.Get());
            return false;
        }
    }
    return true;
}

/*
 * RunCommand --
 *     Results: whether the command is one a persistence script holds and
 *     ran; else false with why.
 */
bool nTclDataReader::RunCommand(const std::vector<std::string>& words, nString& error)
{
    const std::string& word = words[0];
    if (word == "new") return this->New(words, error);
    if (word == "sel") return this->Sel(words, error);
    if (word.size() > 1 && word[0] == '.') return this->Member(words, error);
    error = "'";
    error.Append(word.c_str());
    error.Append("' is no command a data file may hold");
    return false;
}

/*
 * New --
 *     new class name: a child of the current object, which must lie in
 *     the loaded object, of a class the rules allow.
 */
bool nTclDataReader::New(const std::vector<std::string>& words, nString& error)
{
    if (words.size() != 3)
    {
        error = "syntax is 'new class name'";
        return false;
    }
    nKernelServer* ks = nKernelServer::Instance();
    if (nPersistServer::GetCurrentTargetObject() || !this->Inside(ks->GetCwd()))
    {
        error = "new objects may only be made inside the loaded object";
        return false;
    }
    if (!this->rules.AllowsClass(words[1].c_str()))
    {
        error = "a data file may not make an object of class '";
        error.Append(words[1].c_str());
        error.Append("'");
        return false;
    }
    // the loaded object and the new one count: a save nests no deeper
    if (this->Depth(ks->GetCwd()) + 2 > nDataRules::MaxNesting)
    {
        error = "objects nested deeper than ";
        error.AppendInt(nDataRules::MaxNesting);
        return false;
    }
    if (++this->made >= this->rules.GetMaxObjects())
    {
        error = "more than ";
        error.AppendInt(this->rules.GetMaxObjects());
        error.Append(" objects");
        return false;
    }
    if (!this->rules.AllowsName(words[2].c_str(), error)) return false;
    if (!IsChildName(words[2]) || !ks->NewNoFail(words[1].c_str(), words[2].c_str()))
    {
        error = "'new ";
        error.Append(words[1].c_str());
        error.Append(" ");
        error.Append(words[2].c_str());
        error.Append("' failed");
        return false;
    }
    return true;
}

/*
 * Sel --
 *     sel path: the object must exist and lie in the loaded object.
 */
bool nTclDataReader::Sel(const std::vector<std::string>& words, nString& error)
{
    if (words.size() != 2)
    {
        error = "syntax is 'sel path'";
        return false;
    }
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* obj = nPersistServer::GetCurrentTargetObject() ? nullptr : ks->Lookup(words[1].c_str());
    if (!obj || !this->Inside(obj))
    {
        error = "'sel ";
        error.Append(words[1].c_str());
        error.Append("' names no object inside the loaded object");
        return false;
    }
    ks->SetCwd(obj);
    return true;
}

/*
 * Member --
 *     .command args: a command the rules allow (any other fails the file)
 *     of the current object (of the loaded object when it is no tree
 *     object), with its arguments converted as the interpreter would. A
 *     value that cannot be set is skipped with a message: the class has
 *     no such command, the arguments do not fit it or the rules, or the
 *     object refuses it.
 */
bool nTclDataReader::Member(const std::vector<std::string>& words, nString& error)
{
    nObject* target = nPersistServer::GetCurrentTargetObject();
    if (!target) target = nKernelServer::Instance()->GetCwd();
    const char* name = words[0].c_str() + 1;
    if (!this->rules.AllowsCommand(name) || !this->Inside(target))
    {
        error = "a data file may not call '";
        error.Append(name);
        error.Append("' here");
        return false;
    }
    nCmdProto* proto = target->GetClass()->FindCmdByName(name);
    if (!proto)
    {
        nString why("an object of class '");
        why.Append(target->GetClass()->GetName());
        why.Append("' has no such command");
        this->Skip(name, why.Get());
        return true;
    }
    std::vector<Tcl_Obj*> args;
    for (size_t i = 1; i < words.size(); i++)
    {
        Tcl_Obj* arg = Tcl_NewStringObj(words[i].data(), (int)words[i].size());
        Tcl_IncrRefCount(arg);
        args.push_back(arg);
    }
    nCmd* cmd = proto->NewCmd();
    n_assert(cmd);
    nString why;
    if (!nTclGetInArgs(nullptr, cmd, (int)args.size(), args.data()))
    {
        this->Skip(name, "the arguments do not fit it");
    }
    else if (!this->rules.AllowsArgs(cmd, why))
    {
        this->Skip(name, why.Get());
    }
    else
    {
        // the refusal is logged here, by its kind, not by the command's guard
        cmd->SetQuiet(true);
        target->Dispatch(cmd);
        if (cmd->HasError()) this->Skip(name, cmd->GetError());
    }
    proto->RelCmd(cmd);
    for (Tcl_Obj* arg : args) Tcl_DecrRefCount(arg);
    return true;
}
