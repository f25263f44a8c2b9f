//------------------------------------------------------------------------------
//  ntclserver.cc
//------------------------------------------------------------------------------
#include "script/ntclserver.h"
#include "script/ntclcmds.h"
#include "script/ntcldatareader.h"
#include "script/ntclnesting.h"
#include "kernel/npersistserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/nfileserver2.h"
#include "kernel/nfile.h"
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"
#include "platform/nplatformabruptend.h"
#include "platform/nplatformwatchdog.h"

#include <tcl.h>

#include <clocale>
#include <cstdarg>
#include <functional>
#include <string>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

/*
 * OnTclPanic --
 *     Tcl gives up (a value past its largest size, memory it cannot
 *     have) and would abort the process. The interpreter may be broken
 *     by then, so nothing here evaluates Tcl; the message is formatted on
 *     the stack. The program's hook does allocate (the game saves the
 *     player's progress through the engine's allocator and files, never
 *     through Tcl): a request Tcl could not have is mostly one huge one,
 *     and the save's small ones are still granted. Should they fail too,
 *     the failed allocation ends the process instead, without the save.
 * Results: does not return.
 * Side effects: the program's abrupt end (nPlatformAbruptEnd::End) with
 *     Tcl's message as the reason.
 */
[[noreturn]] void OnTclPanic(const char* format, ...)
{
    char reason[512];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    nPlatformAbruptEnd::End(reason);
}

/*
 * InitTclLibrary --
 *     Tcl wants its subsystems set up once per process before the first
 *     interpreter. Tcl's start-up sets the locale from the environment;
 *     numbers must keep the "C" format, so LC_NUMERIC is put back.
 * Results: none.
 * Side effects: initialises Tcl on the first call only; a panic of Tcl
 *     ends the program through its abrupt end instead of an abort.
 */
void InitTclLibrary()
{
    static const bool initialised = [] {
        Tcl_SetPanicProc(OnTclPanic);
        Tcl_FindExecutable(nullptr);
        setlocale(LC_NUMERIC, "C");
        return true;
    }();
    (void)initialised;
}

/*
 * ExceedLimitNow --
 *     Puts the interpreter past a time limit that has run out already, as
 *     if a script had run into it: from now on Tcl runs no script in it
 *     (an evaluation fails at once, and Tcl's trace procedures do nothing)
 *     until the limit is reset.
 * Results: none.
 * Side effects: the interpreter's time limit.
 */
void ExceedLimitNow(Tcl_Interp* interp)
{
    Tcl_Time past = {0, 0};
    Tcl_LimitSetTime(interp, &past);
    Tcl_LimitSetGranularity(interp, TCL_LIMIT_TIME, 1);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_TIME);
    Tcl_LimitCheck(interp);
}

/// the innermost script file an error came from, kept while that error unwinds through the
/// files that sourced it
struct ErrorOrigin
{
    std::string file;
    int line = 0;
    /// the error information as it left that file's evaluation (outer levels only add to it)
    std::string info;
};

/*
 * OriginOf --
 *     Results: the interpreter's error origin, made on first use and
 *     deleted with the interpreter.
 */
ErrorOrigin& OriginOf(Tcl_Interp* interp)
{
    const char* const key = "nTclServer::ErrorOrigin";
    void* data = Tcl_GetAssocData(interp, key, nullptr);
    if (!data)
    {
        data = new ErrorOrigin;
        Tcl_SetAssocData(
            interp, key, [](ClientData d, Tcl_Interp*) { delete static_cast<ErrorOrigin*>(d); }, data);
    }
    return *static_cast<ErrorOrigin*>(data);
}

/*
 * ErrorInfoText --
 *     Results: the error information of the interpreter's current error.
 */
std::string ErrorInfoText(Tcl_Interp* interp)
{
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_ERROR);
    Tcl_IncrRefCount(options);
    Tcl_Obj* key = Tcl_NewStringObj("-errorinfo", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* info = nullptr;
    std::string text;
    if (Tcl_DictObjGet(nullptr, options, key, &info) == TCL_OK && info) text = Tcl_GetString(info);
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(options);
    return text;
}

/*
 * IsOriginOfCurrentError --
 *     Results: whether the recorded origin belongs to the error the
 *     interpreter holds now: that error's information begins with what
 *     it was when it left the origin's file (a new error, or one a catch
 *     ended, has information of its own).
 */
bool IsOriginOfCurrentError(Tcl_Interp* interp, const ErrorOrigin& origin)
{
    return !origin.info.empty() && ErrorInfoText(interp).compare(0, origin.info.size(), origin.info) == 0;
}

}  // namespace

/*
 * nTclServer --
 *     Results: none.
 *     Side effects: creates the interpreter and registers the engine's
 *     commands in it.
 */
nTclServer::nTclServer() :
    interp(nullptr),
    indentLevel(0)
{
    InitTclLibrary();
    this->interp = Tcl_CreateInterp();
    n_assert(this->interp);
    nTclAddCommands(this->interp, this);
}

/*
 * ~nTclServer --
 *     Results: none.
 *     Side effects: removes the engine's commands and deletes the
 *     interpreter.
 */
nTclServer::~nTclServer()
{
    n_assert(this->interp);
    this->watchdog.reset();
    // no script runs any more: a trace or destructor a script planted on
    // what goes now would otherwise run without a limit, and the program
    // would never end
    ExceedLimitNow(this->interp);
    nTclRemoveCommands(this->interp);
    Tcl_DeleteInterp(this->interp);
    this->interp = nullptr;
}

/*
 * Finish --
 *     Takes the interpreter's result text as the run's result. Any code
 *     but TCL_ERROR is success (a script may end with return, break or
 *     continue). An error stops the program with exit code 1 while
 *     failOnError is set, else it is logged; the message names the file
 *     and line for script files. Once the program's main loop runs (it set
 *     the running time limit) and the program has an abrupt end of its own
 *     (nPlatformAbruptEnd), that ends it, with the message as the reason;
 *     before, n_fatal does. A run stopped by a time limit is never fatal:
 *     only a loop someone planted at the console runs that long, and the
 *     program goes on without it.
 * Results: false on a script error.
 * Side effects: see above.
 */
bool nTclServer::Finish(int code, nString& result, const char* fileName, bool timedOut)
{
    result = Tcl_GetStringResult(this->interp);
    if (code != TCL_ERROR) return true;

    char msg[2048];
    // the file the error came from, which may be one the script file sourced, not the file itself
    ErrorOrigin& origin = OriginOf(this->interp);
    const bool nested = IsOriginOfCurrentError(this->interp, origin);
    if (fileName)
    {
        snprintf(msg, sizeof(msg), "*** Tcl error '%s' in file %s line %d.\n", result.Get(),
                 nested ? origin.file.c_str() : fileName, nested ? origin.line : Tcl_GetErrorLine(this->interp));
    }
    else
    {
        snprintf(msg, sizeof(msg), "*** Tcl error '%s'\n", result.Get());
    }
    origin = ErrorOrigin();
    if (this->failOnError && !timedOut)
    {
        // once the program runs, it has a way out that keeps what must not
        // be lost (the game saves the player's progress); before, nothing is
        if (this->runningTimeLimitMs > 0 && nPlatformAbruptEnd::GetHook())
        {
            std::string reason(msg + 4);  // without "*** " and the line end
            if (!reason.empty() && reason.back() == '\n') reason.pop_back();
            nPlatformAbruptEnd::End(reason.c_str());
        }
        n_fatal("%s", msg);
    }
    n_printf("%s", msg);
    return false;
}

/*
 * Evaluate --
 *     Runs one evaluation within a time limit of so many milliseconds (none
 *     for 0), under one of Tcl's time limits: once the time is up the
 *     script stops with the error "time limit of <n> ms exceeded", which no
 *     catch holds up. Tcl keeps to the limit in its event loop too, so
 *     vwait and after end there as well. Inside a run that is limited
 *     already, the outer limit holds. While a limit runs, the script has
 *     no "interp" command: a child interpreter would have a limit (and a
 *     recursion limit) of its own, and with it the way out of this one.
 *     Tcl looks at its limit only between commands; a command waiting in
 *     the system (a socket nobody writes, a FIFO, a program that never
 *     ends) is ended by the watchdog (nPlatformWatchdog) at the limit and
 *     fails as the limit does; one that no interruption ends (a command
 *     that runs long in C) ends the program through its saving abrupt end
 *     nPlatformWatchdog::OverdueSeconds past the limit.
 *     'restore' (may be null) runs after the evaluation, still under the
 *     same limit and without "interp": whatever script it sets off is
 *     bound as the evaluation was.
 * Results: the Tcl return code; timedOut tells whether a limit stopped it.
 * Side effects: whatever the script does; afterwards the interpreter has
 *     no limit and its "interp" back.
 */
int nTclServer::Evaluate(const std::function<int()>& eval, int milliseconds, bool& timedOut,
                         const std::function<void()>& restore)
{
    if (milliseconds <= 0 || Tcl_LimitTypeEnabled(this->interp, TCL_LIMIT_TIME))
    {
        const int code = eval();
        timedOut = TCL_ERROR == code && Tcl_LimitExceeded(this->interp);
        this->RunKeepingResult(restore, code);
        return code;
    }
    Tcl_Time until;
    Tcl_GetTime(&until);
    until.sec += milliseconds / 1000;
    until.usec += (milliseconds % 1000) * 1000;
    if (until.usec >= 1000000)
    {
        until.sec++;
        until.usec -= 1000000;
    }
    Tcl_LimitSetTime(this->interp, &until);
    Tcl_LimitTypeSet(this->interp, TCL_LIMIT_TIME);
    const bool hidden = Tcl_HideCommand(this->interp, "interp", "interp") == TCL_OK;
    if (!this->watchdog) this->watchdog = std::make_unique<nPlatformWatchdog>();
    this->watchdog->Arm(milliseconds);
    const int code = eval();
    // a wait in the system the watchdog ended fails with its own error
    timedOut = TCL_ERROR == code && (Tcl_LimitExceeded(this->interp) || this->watchdog->Fired());
    if (timedOut)
    {
        // Tcl words it "limit exceeded" in vwait and "time limit exceeded" elsewhere
        const std::string message = "time limit of " + std::to_string(milliseconds) + " ms exceeded";
        Tcl_SetObjResult(this->interp, Tcl_NewStringObj(message.c_str(), -1));
    }
    this->RunKeepingResult(restore, code);
    this->watchdog->Disarm();
    Tcl_LimitTypeReset(this->interp, TCL_LIMIT_TIME);
    // a script that made a command of that name keeps it; Tcl's stays hidden
    if (hidden) Tcl_ExposeCommand(this->interp, "interp", "interp");
    return code;
}

/*
 * RunKeepingResult --
 *     Runs 'step' (nothing when null) and puts the interpreter's result,
 *     return code and error information back as they were.
 * Results: none.
 * Side effects: whatever the step does.
 */
void nTclServer::RunKeepingResult(const std::function<void()>& step, int code)
{
    if (!step) return;
    Tcl_InterpState state = Tcl_SaveInterpState(this->interp, code);
    step();
    Tcl_RestoreInterpState(this->interp, state);
}

/*
 * Run --
 *     Evaluates a command string in the interpreter's current scope,
 *     within the running time limit when one is set.
 * Results: false on a script error (when it is not fatal); the result
 *     text in 'result'.
 * Side effects: whatever the script does.
 */
bool nTclServer::Run(const char* str, nString& result)
{
    n_assert(str);
    result.Delete();
    bool timedOut = false;
    const int code = this->Evaluate([&] { return Tcl_EvalEx(this->interp, str, -1, TCL_EVAL_DIRECT); },
                                    this->runningTimeLimitMs, timedOut, nullptr);
    return this->Finish(code, result, nullptr, timedOut);
}

/*
 * RunWithTimeLimit --
 *     Evaluates a line a person typed (console, command entry, remote
 *     port) as Run does, within the limit (Evaluate). The person may
 *     change the game's scripts but not take the engine's own commands
 *     away (rename, delete, replace or trace them): those are made anew
 *     afterwards, within the line's limit, and a line that had changed one
 *     is a script error.
 * Results: as Run; false when the limit stopped the script or it had
 *     changed an engine command.
 * Side effects: whatever the script does, but to the engine's commands.
 */
bool nTclServer::RunWithTimeLimit(const char* str, nString& result, int milliseconds)
{
    n_assert(str && milliseconds > 0);
    result.Delete();
    bool timedOut = false;
    std::string changed;
    int code = this->Evaluate([&] { return Tcl_EvalEx(this->interp, str, -1, TCL_EVAL_DIRECT); }, milliseconds,
                              timedOut, [&] { changed = nTclRestoreCommands(this->interp, this); });
    if (!changed.empty())
    {
        Tcl_SetObjResult(this->interp,
                         Tcl_ObjPrintf("the engine's commands can't be renamed, deleted or replaced; restored: %s",
                                       changed.c_str()));
        code = TCL_ERROR;
    }
    return this->Finish(code, result, nullptr, timedOut);
}

/*
 * RunFunction --
 *     A script function is run as a command string, so the name may carry
 *     arguments.
 * Results and side effects: as Run.
 */
bool nTclServer::RunFunction(const char* functionName, nString& result)
{
    return this->Run(functionName, result);
}

/*
 * RunScript --
 *     Evaluates a script file read through the file server, within the
 *     running time limit when one is set.
 * Results: false on a script error or a file that cannot be read (when
 *     that is not fatal); the result text in 'result'.
 * Side effects: whatever the script does.
 */
bool nTclServer::RunScript(const char* fileName, nString& result)
{
    n_assert(fileName);
    result.Delete();
    bool timedOut = false;
    const int code = this->Evaluate([&] { return nTclEvalFile(this->interp, fileName); }, this->runningTimeLimitMs,
                                    timedOut, nullptr);
    return this->Finish(code, result, fileName, timedOut);
}

/*
 * Prompt --
 *     Results: the full path of the kernel's current object and "> ".
 *     Side effects: none.
 */
nString nTclServer::Prompt()
{
    nString prompt = nKernelServer::Instance()->GetCwd()->GetFullName();
    prompt.Append("> ");
    return prompt;
}

//--- persistence scripts ------------------------------------------------------

namespace
{

/*
 * AppendQuoted --
 *     Appends a text for use between double quotes so that Tcl reads it
 *     back unchanged: the characters Tcl would substitute or end the word
 *     at are escaped. Texts without them come out as they stand.
 * Results: none.
 * Side effects: the line grows.
 */
void AppendQuoted(nString& line, const char* text)
{
    // built whole and appended once: the string grows by exact sizes, so
    // one character at a time made a long value quadratic to save
    std::string quoted;
    quoted.reserve(strlen(text) + 16);
    for (const char* c = text; *c; ++c)
    {
        switch (*c)
        {
            case '\\': quoted += "\\\\"; break;
            case '"': quoted += "\\\""; break;
            case '$': quoted += "\\$"; break;
            case '[': quoted += "\\["; break;
            case ']': quoted += "\\]"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            default: quoted += *c; break;
        }
    }
    line.AppendRange(quoted.data(), uint(quoted.size()));
}

/*
 * FormatFloat --
 *     Writes a float as persistence scripts keep it: "%.6f", which stored
 *     files and their readers rely on, unless those six decimals would not
 *     give the value back (a small value printed as zero, or one losing
 *     significant digits); then with the nine significant digits that
 *     always read back to the same float.
 * Results: none.
 * Side effects: fills buf.
 */
void FormatFloat(char* buf, size_t size, float f)
{
    snprintf(buf, size, "%.6f", (double)f);
    if (std::isnan(f) || strtof(buf, nullptr) == f) return;
    snprintf(buf, size, "%.9g", (double)f);
}

/*
 * AppendArg --
 *     Appends one input value as a persistence script writes it: ints in
 *     decimal, floats with six decimals, strings between double quotes,
 *     escaped, booleans as true or false, objects by full path or null
 *     (a non-tree object has no path: null).
 * Results: none.
 * Side effects: the line grows.
 */
void AppendArg(nString& line, const nArg* arg)
{
    char buf[64];
    switch (arg->GetType())
    {
        case nArg::Int:
            snprintf(buf, sizeof(buf), "%d", arg->GetI());
            line.Append(buf);
            break;
        case nArg::Float:
            FormatFloat(buf, sizeof(buf), arg->GetF());
            line.Append(buf);
            break;
        case nArg::String:
            line.Append("\"");
            if (arg->GetS()) AppendQuoted(line, arg->GetS());
            line.Append("\"");
            break;
        case nArg::Bool: line.Append(arg->GetB() ? "true" : "false"); break;
        case nArg::Object:
        {
            // only a tree object has a path to be found by when the file is
            // read; any other is stored as none, as the binary format does
            nObject* o = static_cast<nObject*>(arg->GetO());
            if (o && o->IsA("nroot")) line.Append(static_cast<nRoot*>(o)->GetFullName());
            else line.Append("null");
            break;
        }
        default: line.Append("???"); break;
    }
}

/// the object as a tree object; persistence scripts name children by path
nRoot* AsRoot(nObject* o)
{
    n_assert(o->IsA("nroot"));
    return static_cast<nRoot*>(o);
}

}  // namespace

/*
 * PutLine --
 *     Results: false once a write of the file has failed.
 *     Side effects: queues the text with one tab per nesting level and a
 *     line end.
 */
bool nTclServer::PutLine(nFile* file, const char* text)
{
    std::string line((size_t)n_max(this->indentLevel, 0), '\t');
    line.append(text);
    line.push_back('\n');
    return this->Queue(file, line.data(), line.size());
}

/*
 * WriteSelLine --
 *     Nothing is written while the select method is not 0.
 * Results: none.
 * Side effects: one level deeper, then "sel <path from parent>".
 */
void nTclServer::WriteSelLine(nFile* file, nObject* o, nObject* parent)
{
    if (this->selectMethod != 0) return;
    this->indentLevel++;
    nString line("sel ");
    line.Append(AsRoot(parent)->GetRelPath(AsRoot(o)));
    this->PutLine(file, line.Get());
}

/*
 * WriteBegin --
 *     Starts a persistence script: whatever is at the name (not a
 *     directory) is deleted, a new file created and the header written.
 * Results: the open file, or 0 (after a message) when it can't be opened.
 * Side effects: the file; the nesting level is reset.
 */
nFile* nTclServer::WriteBegin(const char* filename, nObject* obj)
{
    n_assert(filename);
    n_assert(obj);
    this->indentLevel = 0;
    this->BeginQueue();
    nFileServer2* fileServer = nKernelServer::Instance()->GetFileServer();
    n_assert(fileServer);
    // a stale file, link or FIFO at the name goes; the new file is ours alone
    fileServer->DeleteFile(filename);
    nFile* file = fileServer->NewFileObject();
    n_assert(file);
    if (!file->Open(filename, "wx"))
    {
        n_printf("nTclServer::WriteBegin(): failed to open file '%s' for writing!\n", filename);
        file->Release();
        return nullptr;
    }
    nString header("# $parser:ntclserver$ $class:");
    header.Append(obj->GetClass()->GetName());
    header.Append("$");
    this->PutLine(file, "# ---");
    this->PutLine(file, header.Get());
    this->PutLine(file, "# ---");
    return file;
}

/*
 * WriteBeginNewObject --
 *     Results: true.
 *     Side effects: "new <class> <name>", then the "sel" line.
 */
bool nTclServer::WriteBeginNewObject(nFile* file, nObject* o, nObject* parent)
{
    n_assert(file);
    n_assert(o);
    nString line("new ");
    line.Append(o->GetClass()->GetName());
    line.Append(" ");
    line.Append(AsRoot(o)->GetName());
    this->PutLine(file, line.Get());
    this->WriteSelLine(file, o, parent);
    return true;
}

/*
 * WriteBeginNewObjectCmd --
 *     Results: true.
 *     Side effects: the constructor command in place of the "new" line,
 *     then the "sel" line.
 */
bool nTclServer::WriteBeginNewObjectCmd(nFile* file, nObject* o, nObject* parent, nCmd* cmd)
{
    n_assert(file);
    n_assert(o);
    n_assert(cmd);
    this->WriteCmd(file, cmd);
    this->WriteSelLine(file, o, parent);
    return true;
}

/*
 * WriteBeginSelObject --
 *     Results: true.
 *     Side effects: only the "sel" line.
 */
bool nTclServer::WriteBeginSelObject(nFile* file, nObject* o, nObject* parent)
{
    n_assert(file);
    n_assert(o);
    this->WriteSelLine(file, o, parent);
    return true;
}

/*
 * WriteCmd --
 *     Results: false when the line could not be written.
 *     Side effects: ".<name>" and the command's inputs, at the current level.
 */
bool nTclServer::WriteCmd(nFile* file, nCmd* cmd)
{
    n_assert(file);
    n_assert(cmd);
    const char* name = cmd->GetProto()->GetName();
    n_assert(name);
    nString line(".");
    line.Append(name);
    cmd->Rewind();
    for (int i = 0; i < cmd->GetNumInArgs(); i++)
    {
        line.Append(" ");
        AppendArg(line, cmd->In());
    }
    cmd->Rewind();
    return this->PutLine(file, line.Get());
}

/*
 * WriteEndObject --
 *     Results: true.
 *     Side effects: one level up, then "sel <path from the object to its
 *     parent>".
 */
bool nTclServer::WriteEndObject(nFile* file, nObject* o, nObject* parent)
{
    n_assert(file);
    n_assert(o);
    this->indentLevel--;
    nString line("sel ");
    line.Append(AsRoot(o)->GetRelPath(AsRoot(parent)));
    this->PutLine(file, line.Get());
    return true;
}

/*
 * WriteEnd --
 *     Results: true when every level begun was closed again.
 *     Side effects: the trailer; the file is closed and released.
 */
bool nTclServer::WriteEnd(nFile* file)
{
    n_assert(file);
    this->PutLine(file, "# ---");
    this->PutLine(file, "# Eof");
    const bool written = this->FlushQueue(file);
    file->Close();
    file->Release();
    return written && this->indentLevel == 0;
}

namespace
{

/*
 * ReadScriptFile --
 *     Reads a whole file through the file server, so that assigns and npk
 *     archives apply. A file that cannot be opened or read completely is
 *     outside data going wrong, not a programming error: it becomes a
 *     script error.
 * Results: a buffer of n_malloc (NUL-terminated, the size in 'size'), or
 *     0 with the error message left in the interpreter's result.
 * Side effects: none beyond the result.
 */
char* ReadScriptFile(Tcl_Interp* interp, const char* fileName, int& size)
{
    if (!nKernelServer::Instance()) n_assertfail("nKernelServer::ks", __FILE__, __LINE__);
    nFileServer2* fileServer = nKernelServer::Instance()->GetFileServer();
    n_assert(fileServer);

    nFile* file = fileServer->NewFileObject();
    n_assert(file);
    if (!file->Open(fileName, "r"))
    {
        file->Release();
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("could not open tcl script '%s'", fileName));
        // no line of the file was run: don't let an older error's line show
        Tcl_SetErrorLine(interp, 0);
        return nullptr;
    }
    const int fileSize = file->GetSize();
    char* scriptBuffer = nullptr;
    int bytesRead = -1;
    if (fileSize >= 0)
    {
        scriptBuffer = (char*)n_calloc((size_t)fileSize + 1, 1);
        n_assert(scriptBuffer);
        bytesRead = file->Read(scriptBuffer, fileSize);
    }
    file->Close();
    file->Release();
    if (bytesRead != fileSize)
    {
        n_free(scriptBuffer);
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("could not read tcl script '%s'", fileName));
        Tcl_SetErrorLine(interp, 0);
        return nullptr;
    }
    size = fileSize;
    return scriptBuffer;
}

/*
 * UpdateReturnInfo --
 *     A script file that ends with "return" is a procedure body to Tcl:
 *     its return options (-code, -level) are applied one level up, as
 *     Tcl's own source does.
 * Results: the resulting return code.
 * Side effects: the interpreter's return options.
 */
int UpdateReturnInfo(Tcl_Interp* interp)
{
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, TCL_RETURN);
    Tcl_IncrRefCount(options);
    Tcl_Obj* levelKey = Tcl_NewStringObj("-level", -1);
    Tcl_IncrRefCount(levelKey);
    Tcl_Obj* levelObj = nullptr;
    int level = 1;
    if (Tcl_DictObjGet(nullptr, options, levelKey, &levelObj) == TCL_OK && levelObj)
    {
        Tcl_GetIntFromObj(nullptr, levelObj, &level);
    }
    Tcl_DictObjPut(nullptr, options, levelKey, Tcl_NewIntObj(level > 0 ? level - 1 : 0));
    const int code = Tcl_SetReturnOptions(interp, options);
    Tcl_DecrRefCount(levelKey);
    Tcl_DecrRefCount(options);
    return code;
}

/*
 * RefuseDeepNesting --
 *     Tcl's parser nests on the stack as the script does; a script nested
 *     deeper than the stack holds (a damaged file) would end the program
 *     with a signal inside Tcl, so it is refused before Tcl sees it.
 * Results: true when the script is refused, with the error message in
 *     the interpreter's result and the line where it went too deep as the
 *     error line.
 * Side effects: none beyond the result.
 */
bool RefuseDeepNesting(Tcl_Interp* interp, const char* script, int size)
{
    const nTclNesting::Excess excess = nTclNesting::Check(script, size_t(size), nTclNesting::MaxDepth);
    if (excess.within) return false;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("brackets, braces or quotes nested deeper than %d levels",
                                           nTclNesting::MaxDepth));
    Tcl_SetErrorLine(interp, excess.line);
    return true;
}

}  // namespace

/*
 * nTclEvalFile --
 *     The engine's script-file evaluation: reads the file through the file
 *     server and evaluates it in the current scope. A file nested deeper
 *     than Tcl's parser can hold on the stack is an error before Tcl reads
 *     it (nTclNesting). An error gets the file name and line added to the
 *     error information.
 * Results: the Tcl return code; the script's result or the error message.
 * Side effects: whatever the script does.
 */
int nTclEvalFile(Tcl_Interp* interp, const char* fileName)
{
    n_assert(fileName);
    int size = 0;
    char* script = ReadScriptFile(interp, fileName, size);
    int code = TCL_ERROR;
    if (script && RefuseDeepNesting(interp, script, size))
    {
        n_free(script);
        script = nullptr;
    }
    if (script)
    {
        code = Tcl_EvalEx(interp, script, size, 0);
        n_free(script);
    }
    if (code == TCL_RETURN)
    {
        code = UpdateReturnInfo(interp);
    }
    if (code == TCL_ERROR)
    {
        // an error that comes from a file this one sourced keeps that file as its origin
        ErrorOrigin& origin = OriginOf(interp);
        if (!IsOriginOfCurrentError(interp, origin))
        {
            origin.file = fileName;
            origin.line = Tcl_GetErrorLine(interp);
        }
        char info[256];
        snprintf(info, sizeof(info), "\n    (file \"%.150s\" line %d)", fileName, Tcl_GetErrorLine(interp));
        Tcl_AddErrorInfo(interp, info);
        origin.info = ErrorInfoText(interp);
    }
    return code;
}

/*
 * RunDataScript --
 *     Reads a persistence script from outside as data (nTclDataReader):
 *     the interpreter never sees it, so it can run no program, open no
 *     file and wait for nothing. A file that breaks the persistence
 *     server's rules is outside data going wrong, never fatal.
 * Results: false, with a log line naming the file and line, when the
 *     file cannot be read or holds anything but allowed commands.
 * Side effects: the objects and values its commands make.
 */
bool nTclServer::RunDataScript(const char* fileName, const nDataRules& rules, nString& result)
{
    n_assert(fileName);
    result.Delete();
    int size = 0;
    char* text = ReadScriptFile(this->interp, fileName, size);
    if (!text)
    {
        result = Tcl_GetStringResult(this->interp);
        Tcl_ResetResult(this->interp);
        n_printf("*** data file '%s' not read: %s\n", fileName, result.Get());
        return false;
    }
    nObject* top = nPersistServer::GetCurrentTargetObject();
    if (!top) top = nKernelServer::Instance()->GetCwd();
    nTclDataReader reader(rules, top, fileName);
    const bool ok = reader.Read(text, size, result);
    n_free(text);
    if (!ok) n_printf("*** data file '%s' not read: %s\n", fileName, result.Get());
    return ok;
}
