//------------------------------------------------------------------------------
//  headlessgame.cc: the game application itself, headless (see headlessgame.h).
//------------------------------------------------------------------------------
#include "headlessgame.h"

#include "application/nconserver.h"
#include "game/nhomefile.h"
#include "game/nplayerfile.h"
#include "kernel/nenv.h"
#include "gfx2/ngfxserver2.h"
#include "input/ninputevent.h"
#include "kernel/nkernelserver.h"
#include "kernel/nmodule.h"
#include "kernel/nremoteserver.h"
#include "kernel/nscriptserver.h"
#include "launcher/nboxingkernel.h"

#include <SDL.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>

// Registers HeadlessApp with the kernel under the class name "headlessapp", so that the
// constructor below can create it by that name.
N_IMPLEMENT_MODULE(headlessapp, HeadlessApp, "napp", nullptr)

void HeadlessApp::DoFrame()
{
    // Both hooks get the frame number before it is incremented, so beforeFrame and afterFrame of
    // one frame see the same value.
    if (this->beforeFrame) this->beforeFrame(this->frame);
    nApp::DoFrame();
    if (this->afterFrame) this->afterFrame(this->frame);
    this->frame++;
    // Quits once the count reaches lastFrame: with frame 0 and lastFrame 3, frames 0, 1 and 2 run
    // and the quit is requested after the third.
    if (this->frame >= this->lastFrame) this->SetQuitRequested(true);
}

std::string HeadlessGame::MakeHome()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "headless-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place inside tmpl's buffer, and on failure the empty string
    // tells the caller no home was made.
    if (!mkdtemp(&tmpl[0])) return std::string();
    const std::filesystem::path home(tmpl);
    const auto recursive = std::filesystem::copy_options::recursive;
    std::filesystem::copy(HEADLESS_DATA_DIR, home, recursive);
    std::filesystem::create_directories(home / "data" / "shaders");
    // Shaders are copied last, into the data/shaders folder that the line above creates.
    std::filesystem::copy(ENGINE_SHADERS_DIR, home / "data" / "shaders", recursive);
    // The trailing slash lets callers append file names directly.
    return tmpl + "/";
}

HeadlessGame::HeadlessGame(const std::string& home)
{
    // no display and no sound card: SDL's offscreen driver and OpenAL's null device
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // An overwrite flag of 0 keeps any value the caller already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    this->ks = nNewBoxingKernel(home);
    this->ks->SetLogHandler(&this->log);
    N_ADD_MODULE(this->ks.get(), headlessapp);
    this->app = static_cast<HeadlessApp*>(this->ks->New("headlessapp", "/theApp"));
    // The startup script is read relative to the home given to the kernel.
    this->app->SetStartupScript(nString("home:startup.tcl"));
}

HeadlessGame::~HeadlessGame()
{
    // The app is closed and released before the kernel is reset, since the kernel created it.
    this->Close();
    this->app->Release();
    this->ks.reset();
}

bool HeadlessGame::Open()
{
    return this->app->Open();
}

void HeadlessGame::Run(int frames)
{
    // Counts from the current frame, so each Run adds frames to those already played.
    this->app->SetLastFrame(this->app->GetFrame() + frames);
    // The previous Run left the quit flag set, which would stop this one at once.
    this->app->SetQuitRequested(false);
    this->app->Run();
}

void HeadlessGame::Close()
{
    if (this->app->IsOpen()) this->app->Close();
}

std::string HeadlessGame::Script(const std::string& cmd)
{
    nScriptServer* script = static_cast<nScriptServer*>(this->ks->Lookup("/sys/servers/script"));
    nString result;
    // A missing script server or a failed command both give "error: " followed by whatever result
    // holds.
    if (!script || !script->Run(cmd.c_str(), result)) return std::string("error: ") + result.Get();
    return result.Get();
}

std::vector<std::string> HeadlessGame::TakeCalls()
{
    // The reply is split on whitespace, one call name per token.
    std::istringstream in(this->Script("TakeCalls"));
    std::vector<std::string> calls;
    std::string name;
    while (in >> name) calls.push_back(name);
    return calls;
}

void HeadlessGame::MoveMouse(float x, float y)
{
    const nDisplayMode2& mode = nGfxServer2::Instance()->GetDisplayMode();
    // x and y are fractions of the display: 0.5 on a width of 800 gives 400.
    this->mouseX = (int)(x * (float)mode.GetWidth());
    this->mouseY = (int)(y * (float)mode.GetHeight());
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = this->mouseX;
    e.motion.y = this->mouseY;
    SDL_PushEvent(&e);
}

void HeadlessGame::LeftButton(bool down)
{
    SDL_Event e = {};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Button events reuse the position of the last MoveMouse.
    e.button.x = this->mouseX;
    e.button.y = this->mouseY;
    SDL_PushEvent(&e);
}

void HeadlessGame::PlayerInput(int frame)
{
    if (frame == 0) this->Script("StartMatch");
    this->MoveMouse(0.5f, 0.25f);
    // Presses on every frame divisible by 20 and releases on the frame after: frame 40 presses, 41
    // releases.
    if (frame % 20 == 0) this->LeftButton(true);
    else if (frame % 20 == 1) this->LeftButton(false);
}

void HeadlessGame::ConsoleLine(const std::string& line)
{
    nConServer* console = nConServer::InstanceOrNull();
    n_assert(console);
    // The line is typed into the open console char by char and committed with Return before the
    // console closes again.
    console->Open();
    for (char c : line)
    {
        nInputEvent e;
        e.SetType(N_INPUT_KEY_CHAR);
        e.SetChar(c);
        console->EditLine(&e);
    }
    nInputEvent enter;
    enter.SetType(N_INPUT_KEY_DOWN);
    enter.SetKey(6);  // the engine's Return
    console->EditLine(&enter);
    console->Close();
}

std::function<void(int)> HeadlessGame::ConsoleLinesFrom(int fd)
{
    // Non-blocking, so a frame hook that finds nothing to read goes on without waiting.
    fcntl(fd, F_SETFL, O_NONBLOCK);
    // Shared so that a partial line survives between calls and across copies of the returned
    // function.
    auto pending = std::make_shared<std::string>();
    return [fd, pending](int) {
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof(buf));
        if (n > 0) pending->append(buf, (size_t)n);
        // Only complete lines are sent to the console; text after the last newline waits for the
        // next read.
        for (size_t end = pending->find('\n'); end != std::string::npos; end = pending->find('\n'))
        {
            const std::string line = pending->substr(0, end);
            pending->erase(0, end + 1);
            ConsoleLine(line);
        }
    };
}

std::string HeadlessGame::OpenOwnPort(const std::string& prefix)
{
    nRemoteServer* remote = static_cast<nRemoteServer*>(this->ks->Lookup("/sys/servers/remote"));
    if (!remote) return std::string();
    if (remote->IsOpen()) remote->Close();
    // another test's game may hold a name: the process id and a count make it the game's own
    for (int i = 0; i < 100; i++)
    {
        // With prefix "game", process 1234 and i 0, the name is "game-1234-0".
        const std::string name = prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(i);
        if (remote->Open(name.c_str())) return name;
    }
    // Empty after 100 names fail to open.
    return std::string();
}

int HeadlessGame::SavedPlayerInt(const std::string& home, const std::string& path)
{
    // A separate kernel on the same home reads the saved file without touching the running game.
    std::unique_ptr<nKernelServer> kernel = nNewBoxingKernel(home);
    // a player names its model, which the game's library holds
    kernel->New("nroot", "/usr/lib/models/body");
    kernel->PushCwd(static_cast<nRoot*>(kernel->Lookup("/usr")));
    nRoot* players = nHomeFile::Load(nPlayerFile::FileName, "players");
    kernel->PopCwd();
    nRoot* found = players ? kernel->Lookup((std::string(nPlayerFile::PlayersPath) + "/" + path).c_str()) : nullptr;
    nEnv* env = (found && found->IsA("nenv")) ? static_cast<nEnv*>(found) : nullptr;
    // -1 when the players file, the entry or an integer value is missing.
    return (env && env->GetType() == nArg::Int) ? env->GetI() : -1;
}

void HeadlessGame::PinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD only takes a handle on a library that is already loaded, RTLD_NODELETE
            // keeps it loaded afterwards, and the empty name of the main program is skipped.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
