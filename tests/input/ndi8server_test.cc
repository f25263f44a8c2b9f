//------------------------------------------------------------------------------
//  The DirectInput server with an SDL virtual game controller and the
//  relative mouse, on SDL's dummy video driver.
//------------------------------------------------------------------------------
#include "di8fixture.h"

#include "input/ndi8device.h"
#include "kernel/nenv.h"

namespace
{

/// the test controller's shape as the engine sees it
const int padButtons = 11;  // a .. right shoulder; the d-pad is the POV
// Each half-axis button comes after the eleven real buttons, so half-axis n is button padButtons +
// n. The POV's fourth half, +b, is half-axis povBase + 3 = 11 and so button 11 + 11 = 22. The east
// half, +a, is button 11 + 8 + 1 = 20.
const int povBase = 8;      // after the 4 axes' 8 half-axes

// Builds a mouse button event to push onto SDL's queue, where the server reads it. The rest of the
// event is zero-initialised, so position and window are 0, and state always matches the type.
SDL_Event MouseButton(Uint8 button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Only the relative motion is set, because the relative mouse reads xrel and yrel; the absolute x
// and y stay 0.
SDL_Event MouseMotion(int xrel, int yrel)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

// The normal direction keeps the sign of y as given, so -1 is a turn towards the user and 1 a turn
// away, as the wheel test expects.
SDL_Event Wheel(int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

}  // namespace

// Each axis has its minus half at 2n and its plus half at 2n + 1, so -x is 0, +x is 1 and +r, the
// fourth axis's plus half, is 7. The POV halves go on from 8. On the mouse, half-axis buttons
// follow its five buttons, so -zbtn (half-axis 4) is 5 + 4 = 9.
TEST_F(DI8Test, ChannelsNameEveryAxisButtonAndPov)
{
    this->Start(true);
    const struct
    {
        const char* path;
        const char* value;
    } cases[] = {
        {"/sys/share/input/devs/joy0/channels/-x", "devid=262144 type=5 axis=0"},
        {"/sys/share/input/devs/joy0/channels/+x", "devid=262144 type=5 axis=1"},
        {"/sys/share/input/devs/joy0/channels/+r", "devid=262144 type=5 axis=7"},
        {"/sys/share/input/devs/joy0/channels/-xbtn", "devid=262144 type=6 btn=11"},
        {"/sys/share/input/devs/joy0/channels/+rbtn", "devid=262144 type=6 btn=18"},
        {"/sys/share/input/devs/joy0/channels/btn0", "devid=262144 type=6 btn=0"},
        {"/sys/share/input/devs/joy0/channels/btn10", "devid=262144 type=6 btn=10"},
        {"/sys/share/input/devs/joy0/channels/-a", "devid=262144 type=5 axis=8"},
        {"/sys/share/input/devs/joy0/channels/+a", "devid=262144 type=5 axis=9"},
        {"/sys/share/input/devs/joy0/channels/-b", "devid=262144 type=5 axis=10"},
        {"/sys/share/input/devs/joy0/channels/+bbtn", "devid=262144 type=6 btn=22"},
        {"/sys/share/input/devs/relmouse0/channels/-x", "devid=2097152 type=5 axis=0"},
        {"/sys/share/input/devs/relmouse0/channels/+y", "devid=2097152 type=5 axis=3"},
        {"/sys/share/input/devs/relmouse0/channels/-zbtn", "devid=2097152 type=6 btn=9"},
        {"/sys/share/input/devs/relmouse0/channels/btn4", "devid=2097152 type=6 btn=4"},
    };
    for (const auto& c : cases)
    {
        // The path is streamed so that a failing row names itself.
        EXPECT_EQ(c.value, this->Channel(c.path)) << c.path;
    }
    // no fifth axis, no twelfth button, no second POV, no keyboard node
    EXPECT_EQ("", this->Channel("/sys/share/input/devs/joy0/channels/-s"));
    EXPECT_EQ("", this->Channel("/sys/share/input/devs/joy0/channels/btn11"));
    EXPECT_EQ("", this->Channel("/sys/share/input/devs/joy0/channels/-c"));
    EXPECT_EQ("", this->Channel("/sys/share/input/devs/relmouse0/channels/btn5"));
    EXPECT_EQ(nullptr, this->ks->Lookup("/sys/share/input/devs/keyb1"));
}

TEST_F(DI8Test, AtRestEveryAxisSendsZeroOnBothHalves)
{
    this->Start(true);
    // All eight stick half-axes send a move every frame, even when nothing changed; three frames
    // check that this does not stop after the first.
    for (int frame = 0; frame < 3; frame++)
    {
        const auto events = this->Frame();
        for (int axis = 0; axis < 8; axis++)
        {
            const auto moves = Only(events, N_INPUT_AXIS_MOVE, Joy0, axis);
            ASSERT_FALSE(moves.empty()) << "axis " << axis;
            // back() takes the frame's last move, which is the value that stands.
            EXPECT_EQ(0.0f, moves.back().value) << "axis " << axis;
        }
        // Only index padButtons, the -xbtn, is checked: a centred stick must not press it.
        EXPECT_TRUE(Only(events, N_INPUT_BUTTON_DOWN, Joy0, padButtons).empty());
    }
}

TEST_F(DI8Test, FullLeftSettlesAtOneAfterTheFilterFills)
{
    this->Start(true);
    // The first frame runs with the stick at rest, so the full-left move below is the only change
    // seen.
    this->Frame();
    SDL_JoystickSetVirtualAxis(this->pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    auto events = this->Frame();
    // The half-axis button goes down in the first frame after the move, while the axis value
    // itself is still being filtered.
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, Joy0, padButtons).size()) << "-xbtn goes down at once";
    events = this->Frame();
    events = this->Frame();
    // Two frames later axis 0, the -x half, reads exactly 1; the value is a magnitude, positive
    // even on the minus half.
    const auto left = Only(events, N_INPUT_AXIS_MOVE, Joy0, 0);
    ASSERT_FALSE(left.empty());
    EXPECT_FLOAT_EQ(1.0f, left.back().value);
    // The opposite half, +x, stays 0 while the stick is held left.
    EXPECT_EQ(0.0f, Only(events, N_INPUT_AXIS_MOVE, Joy0, 1).back().value);
    EXPECT_TRUE(Only(events, N_INPUT_BUTTON_DOWN, Joy0, padButtons).empty()) << "held, not pressed again";
}

TEST_F(DI8Test, DpadIsPovZero)
{
    this->Start(true);
    this->Frame();
    // The SDL d-pad is read as POV 0, not as buttons; right lands on +a.
    SDL_JoystickSetVirtualButton(this->pad, DpadRight, SDL_PRESSED);
    auto events = this->Frame();
    const float expected[4] = {0.0f, 1.0f, 0.0f, 0.0f};  // -a +a -b +b
    for (int i = 0; i < 4; i++)
    {
        // Each POV half sends exactly one move per frame.
        const auto moves = Only(events, N_INPUT_AXIS_MOVE, Joy0, povBase + i);
        ASSERT_EQ(1u, moves.size()) << i;
        EXPECT_EQ(expected[i], moves[0].value) << i;
    }
    // East presses button padButtons + povBase + 1 = 20, the +abtn.
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, Joy0, padButtons + povBase + 1).size());

    SDL_JoystickSetVirtualButton(this->pad, DpadUp, SDL_PRESSED);
    events = this->Frame();
    EXPECT_EQ(1.0f, Only(events, N_INPUT_AXIS_MOVE, Joy0, povBase + 1)[0].value) << "north-east: still east";
    // Up lands on povBase + 2, the -b half, so north is the minus half of b.
    EXPECT_EQ(1.0f, Only(events, N_INPUT_AXIS_MOVE, Joy0, povBase + 2)[0].value) << "and north";

    SDL_JoystickSetVirtualButton(this->pad, DpadRight, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(this->pad, DpadUp, SDL_RELEASED);
    // With both released, all four halves read 0 and +abtn goes up once.
    events = this->Frame();
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(0.0f, Only(events, N_INPUT_AXIS_MOVE, Joy0, povBase + i).back().value) << "centred " << i;
    }
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_UP, Joy0, padButtons + povBase + 1).size());
}

TEST_F(DI8Test, ButtonsGiveButtonEvents)
{
    this->Start(true);
    this->Frame();
    // Pad buttons keep their SDL index as their button index.
    SDL_JoystickSetVirtualButton(this->pad, 0, SDL_PRESSED);   // a
    SDL_JoystickSetVirtualButton(this->pad, 10, SDL_PRESSED);  // right shoulder
    auto events = this->Frame();
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, Joy0, 0).size());
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, Joy0, 10).size());
    SDL_JoystickSetVirtualButton(this->pad, 0, SDL_RELEASED);
    events = this->Frame();
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_UP, Joy0, 0).size());
    // Button 10 is still held, so it sends no up.
    EXPECT_TRUE(Only(events, N_INPUT_BUTTON_UP, Joy0, 10).empty());
}

TEST_F(DI8Test, AnUnfocusedWindowDeliversNoPressesNowOrLaterAndItsAxesRest)
{
    this->Start(true);
    this->Frame();
    this->focused = false;
    SDL_JoystickSetVirtualAxis(this->pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualButton(this->pad, 0, SDL_PRESSED);
    SDL_Event e = MouseButton(SDL_BUTTON_LEFT, true);
    SDL_PushEvent(&e);
    auto events = this->Frame();
    // While unfocused, no device sends a button down and every axis move reads 0, even with the
    // stick full left and button 0 held.
    for (const SeenEvent& ev : events)
    {
        EXPECT_NE(N_INPUT_BUTTON_DOWN, ev.type) << ev.deviceId << " " << ev.index;
        if (N_INPUT_AXIS_MOVE == ev.type) EXPECT_EQ(0.0f, ev.value);
    }
    // what came while unfocused is not delivered later either
    this->focused = true;
    // After focus returns, neither the held button 0 nor the mouse press pushed while unfocused
    // turns into a down.
    events = this->Frame();
    EXPECT_TRUE(Only(events, N_INPUT_BUTTON_DOWN, Joy0, 0).empty());
    EXPECT_TRUE(Only(events, N_INPUT_BUTTON_DOWN, RelMouse0, 0).empty());
    SDL_JoystickSetVirtualButton(this->pad, 0, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(this->pad, 1, SDL_PRESSED);
    // A fresh press of button 1 gets through, so delivery has resumed.
    events = this->Frame();
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, Joy0, 1).size()) << "focused again";
}

TEST_F(DI8Test, AtMost128RecordsPerFrameAndTheOverflowIsReported)
{
    this->Start(false);
    this->Frame();
    // The 100 down/up pairs make 200 records, more than the 128 a frame takes.
    for (int i = 0; i < 100; i++)
    {
        SDL_Event down = MouseButton(SDL_BUTTON_LEFT, true);
        SDL_Event up = MouseButton(SDL_BUTTON_LEFT, false);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
    }
    // Clears the log so that the search below sees only this frame's messages.
    this->TakeLog();
    auto events = this->Frame();
    // The 128 records taken alternate down and up, so they split into 64 of each.
    EXPECT_EQ(64u, Only(events, N_INPUT_BUTTON_DOWN, RelMouse0, 0).size());
    EXPECT_EQ(64u, Only(events, N_INPUT_BUTTON_UP, RelMouse0, 0).size());
    EXPECT_NE(std::string::npos, this->TakeLog().find("DI_BUFFEROVERFLOW"));
    events = this->Frame();
    // The 72 records beyond the limit do not come in the next frame.
    EXPECT_TRUE(Only(events, N_INPUT_BUTTON_DOWN, RelMouse0, 0).empty()) << "the rest was dropped";
    // No joystick or game controller events, the range SDL_JOYAXISMOTION to
    // SDL_CONTROLLERSENSORUPDATE, may be left waiting in SDL's queue.
    EXPECT_EQ(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE));
}

TEST_F(DI8Test, RemovedControllerIsLostWithoutCrash)
{
    this->Start(true);
    this->Frame();
    // The pad is closed and its pointer cleared before the virtual device is detached; the detach
    // must return 0.
    SDL_JoystickClose(this->pad);
    this->pad = nullptr;
    ASSERT_EQ(0, SDL_JoystickDetachVirtual(this->padIndex));
    this->TakeLog();
    this->Frame();
    // The first frame without the device logs DIERR_INPUTLOST.
    EXPECT_NE(std::string::npos, this->TakeLog().find("DIERR_INPUTLOST"));
    this->Frame();
    // Later frames stay silent about the lost device.
    EXPECT_EQ("", this->TakeLog()) << "reported once";
    // ErrorName gives nPlatformInputResult::InputLost the same name.
    EXPECT_EQ(nDI8Server::ErrorName(nPlatformInputResult::InputLost), std::string("DIERR_INPUTLOST"));
}

TEST_F(DI8Test, RelativeMouseMotionButtonsAndWheel)
{
    this->Start(false);
    this->Frame();
    SDL_Event e = MouseMotion(10, 0);
    SDL_PushEvent(&e);
    auto events = this->Frame();
    auto right = Only(events, N_INPUT_AXIS_MOVE, RelMouse0, 1);
    ASSERT_FALSE(right.empty());
    // One move of 10 counts at 0.1 per count gives 1.0. With one of the five filter values filled,
    // the average is 1.0 / 5 = 0.2. front() takes the first move the frame delivers.
    EXPECT_FLOAT_EQ(10 * 0.1f / 5, right.front().value) << "one value of five in the filter";
    // Half-axis 1, +x, is button 5 + 1 = 6.
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, RelMouse0, 5 + 1).size()) << "+xbtn";

    // the five buttons: left, right, middle, then the side buttons
    const Uint8 sdlButtons[5] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};
    // Each button goes down and up in separate frames, and button index b follows the order of
    // sdlButtons.
    for (int b = 0; b < 5; b++)
    {
        SDL_Event down = MouseButton(sdlButtons[b], true);
        SDL_PushEvent(&down);
        events = this->Frame();
        EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, RelMouse0, b).size()) << b;
        SDL_Event up = MouseButton(sdlButtons[b], false);
        SDL_PushEvent(&up);
        events = this->Frame();
        EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_UP, RelMouse0, b).size()) << b;
    }

    // towards the user: -zbtn goes down and up in the same frame; away: +zbtn
    e = Wheel(-1);
    SDL_PushEvent(&e);
    events = this->Frame();
    // The wheel gives only button events. -zbtn, half-axis 4, is button 5 + 4 = 9, and its down
    // and up come in the same frame.
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, RelMouse0, 5 + 4).size());
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_UP, RelMouse0, 5 + 4).size());
    EXPECT_TRUE(Only(events, N_INPUT_AXIS_MOVE, RelMouse0, 4).empty()) << "the wheel is no axis";
    e = Wheel(1);
    SDL_PushEvent(&e);
    events = this->Frame();
    // +zbtn is button 5 + 5 = 10.
    EXPECT_EQ(1u, Only(events, N_INPUT_BUTTON_DOWN, RelMouse0, 5 + 5).size());
}

TEST_F(DI8Test, MouseFactorAndInvertSettleOnPlusY)
{
    this->Start(false);
    this->server->SetMouseFactor(2.0f);
    this->server->SetInvertMouse(true);
    this->Frame();  // the first frame acquires the mouse
    std::vector<SeenEvent> events;
    // Five frames of the same motion fill the five-value filter.
    for (int frame = 0; frame < 5; frame++)
    {
        SDL_Event e = MouseMotion(0, -10);
        SDL_PushEvent(&e);
        events = this->Frame();
    }
    // Inverted, an upward yrel of -10 lands on +y (half-axis 3): 10 counts × 0.1 × factor 2 = 2.0.
    EXPECT_FLOAT_EQ(2.0f, Only(events, N_INPUT_AXIS_MOVE, RelMouse0, 3).back().value);
    EXPECT_EQ(0.0f, Only(events, N_INPUT_AXIS_MOVE, RelMouse0, 2).back().value);
    // the mouse rests: x and y decay to 0
    size_t released = 0;
    // The up of +ybtn (button 5 + 3 = 8) is counted over all five rest frames, so the test does
    // not depend on which frame it comes in.
    for (int frame = 0; frame < 5; frame++)
    {
        events = this->Frame();
        released += Only(events, N_INPUT_BUTTON_UP, RelMouse0, 5 + 3).size();
    }
    EXPECT_EQ(0.0f, Only(events, N_INPUT_AXIS_MOVE, RelMouse0, 3).back().value);
    EXPECT_EQ(1u, released) << "+ybtn released once";
}

TEST_F(DI8Test, ErrorNames)
{
    const struct
    {
        uint32_t code;
        const char* name;
    } cases[] = {
        {0, "DI_OK"},
        {1, "DI_BUFFEROVERFLOW"},
        {0x13, "DI_WRITEPROTECT"},
        {0x80004005u, "DIERR_GENERIC"},
        {0x8007001Eu, "DIERR_INPUTLOST"},
        {0x8007000Cu, "DIERR_NOTACQUIRED"},
        {0x800704DFu, "DIERR_ALREADYINITIALIZED"},
        {5, "UNKNOWN"},
        {0xFFFFFFFFu, "UNKNOWN"},
    };
    for (const auto& c : cases)
    {
        // ErrorName takes a signed 32-bit code, so the unsigned table values are cast. Codes it
        // does not know, such as 5 or all bits set, give "UNKNOWN".
        EXPECT_STREQ(c.name, nDI8Server::ErrorName(static_cast<int32_t>(c.code))) << std::hex << c.code;
    }
}

TEST_F(DI8Test, ServerWithoutWindowWaitsForOne)
{
    // /sys/env/hwnd is released before the server starts, so there is no window for it to find.
    this->ks->Lookup("/sys/env/hwnd")->Release();
    this->Start(false);
    // Starting without a window is reported in the log.
    EXPECT_NE(std::string::npos, this->TakeLog().find("/sys/env/hwnd is NULL"));
    this->Frame();
    EXPECT_EQ("", this->TakeLog()) << "said once";
    // A new node with a nonzero value gives the server a window at its next frame.
    static_cast<nEnv*>(this->ks->New("nenv", "/sys/env/hwnd"))->SetI(7);
    SDL_Event e = MouseButton(SDL_BUTTON_LEFT, true);
    this->Frame();  // picks up the window and acquires
    // The press is pushed only after the acquiring frame, so the frame that follows reads it.
    SDL_PushEvent(&e);
    EXPECT_EQ(1u, Only(this->Frame(), N_INPUT_BUTTON_DOWN, RelMouse0, 0).size());
}
