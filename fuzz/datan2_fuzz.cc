//------------------------------------------------------------------------------
//  datan2_fuzz.cc
//
//  The game's own data files (what it loads from gfxlib:, objects: and
//  levels:) are scripts: arbitrary bytes as such a ".n2" file, loaded as
//  the game loads it, by the Tcl server. Afterwards: a file nested deeper
//  than Tcl's parser may go was refused before Tcl read it; every script
//  error names the file; the kernel's current object is where it was. A
//  fresh interpreter runs each input, without the commands that reach the
//  system (the game's data may use them; a fuzzer must not) and within a
//  short time limit.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "kernel/nfileserver2.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nscriptserver.h"
#include "file/nfilepackage.h"
#include "script/nscriptpackage.h"
#include "script/ntclnesting.h"
#include "signals/nsignalspackage.h"
#include "fuzzscratch.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

/// keeps the first lines the run logs, each print apart; fatal errors go to standard error
class KeptLog : public nLogHandler
{
public:
    void Print(const char* msg, va_list args) override { this->Keep(msg, args); }
    void Message(const char* msg, va_list args) override { this->Keep(msg, args); }
    void Error(const char* msg, va_list args) override { vfprintf(stderr, msg, args); }

    /// all kept prints together
    std::string Text() const
    {
        std::string text;
        for (const std::string& print : this->prints) text += print;
        return text;
    }

    std::vector<std::string> prints;

private:
    void Keep(const char* msg, va_list args)
    {
        char line[1024];
        vsnprintf(line, sizeof(line), msg, args);
        if (this->prints.size() < 256) this->prints.push_back(line);
    }
};

/// a kernel with the packages a data file's objects come from, and a scratch directory as "fz:"
class Kernel
{
public:
    Kernel()
    {
        this->ks = new nKernelServer({nfile_package, nsignals_package, nscript_package});
        this->ks->SetLogHandler(&this->log);
        this->dir = MakeScratchDir("datan2fuzz");
        nFileServer2::Instance()->SetAssign("fz", (this->dir + "/").c_str());
    }

    nKernelServer* ks;
    KeptLog log;
    std::string dir;
};

void Fail(const char* why, const std::string& log)
{
    fprintf(stderr, "%s\n--- log:\n%s\n", why, log.c_str());
    abort();
}

/// a fresh Tcl server at the game's path, without the commands that reach the system
nScriptServer* NewScriptServer(nKernelServer* ks)
{
    nScriptServer* script = static_cast<nScriptServer*>(ks->New("ntclserver", "/sys/servers/script"));
    nString result;
    script->Run("foreach c {exec open file socket cd load glob pwd after vwait update interp source encoding chan "
                "fconfigure fcopy close exit} { catch {rename $c {}} }",
                result);
    script->SetRunningTimeLimit(100);
    return script;
}

/// releases a tree object until it dies
void Kill(nObject* obj)
{
    while (!obj->Release())
    {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Kernel kernel;
    nKernelServer* ks = kernel.ks;
    const std::string path = kernel.dir + "/obj.n2";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size > 0 && fwrite(data, 1, size, f) != size) abort();
    fclose(f);

    nScriptServer* script = NewScriptServer(ks);
    // the game's scripts stop the game at an error; here it is logged, and must name the file
    script->SetFailOnError(false);
    nRef<nRoot> home(static_cast<nRoot*>(ks->New("nroot", "/usr/fuzz")));
    ks->SetCwd(home.get());
    kernel.log.prints.clear();

    nObject* obj = ks->Load("fz:obj.n2");

    // the file may have deleted the object it was loaded beside
    if (home.isvalid() && ks->GetCwd() != home.get()) Fail("the current object moved", kernel.log.Text());
    const std::string log = kernel.log.Text();
    const bool tooDeep = nTclNesting::Depth(reinterpret_cast<const char*>(data), size) > nTclNesting::MaxDepth;
    const bool ran = obj || log.find("*** Tcl error") != std::string::npos;
    if (tooDeep && obj) Fail("a file nested too deep was run", log);
    if (tooDeep && ran && log.find("nested deeper than") == std::string::npos)
    {
        Fail("a file nested too deep was read by Tcl", log);
    }
    for (const std::string& print : kernel.log.prints)
    {
        if (print.rfind("*** Tcl error", 0) == 0 && print.find("' in file fz:obj.n2") == std::string::npos)
        {
            Fail("a script error names no file", log);
        }
    }

    ks->SetCwd(nullptr);
    if (obj) Kill(obj);
    // what the file made elsewhere goes too, and the interpreter with its procedures and variables
    nRoot* const sys = ks->Lookup("/sys");
    for (nRoot* top = ks->GetRoot()->GetHead(); top;)
    {
        nRoot* const next = top->GetSucc();
        if (top != sys) Kill(top);
        top = next;
    }
    if (nRoot* server = ks->Lookup("/sys/servers/script")) Kill(server);
    return 0;
}
