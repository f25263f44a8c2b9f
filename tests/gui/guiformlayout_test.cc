//------------------------------------------------------------------------------
//  The form layout: form, position and widget attachments, the three
//  passes and the size limits, as tables of cases.
//------------------------------------------------------------------------------
#include "guifixture.h"
#include "gui/nguiformlayout.h"

#include <functional>

namespace
{

using Edge = nGuiFormLayout::Edge;

// The form lies below the root window with children a and b. Tests lay them out by setting the
// form's rect.
class FormLayoutTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        this->form = this->New<nGuiFormLayout>("nguiformlayout", "form");
        this->a = this->New<nGuiWidget>("nguiwidget", "form/a");
        this->b = this->New<nGuiWidget>("nguiwidget", "form/b");
        this->a->SetRect(Rect(0.1f, 0.1f, 0.2f, 0.2f));
        this->b->SetRect(Rect(0.3f, 0.3f, 0.4f, 0.4f));
    }

    nGuiFormLayout* form = nullptr;
    nGuiWidget* a = nullptr;
    nGuiWidget* b = nullptr;
};

// One table row: the attachments and the form rect to apply, with the rects a and b must end up
// with.
struct LayoutCase
{
    const char* name;
    /// attachments (and limits) made on the form with children a and b
    std::function<void(nGuiFormLayout*, nGuiWidget*, nGuiWidget*)> attach;
    rectangle formRect;
    rectangle wantA;
    rectangle wantB;
};

// Child rects come out relative to the form. In "form top and bottom" the form is 0.4 high, so a's
// top is 0.02 and its bottom 0.4 - 0.03 = 0.37, not 0.22 and 0.57. With max size 0.1, the attached
// right and bottom edges stay at 0.495 and 0.395, and left and top follow. In "widget bottom above
// another", a's bottom is b's later top 0.5 minus 0.005. In "widget left and right", b's right
// uses a's new left: 0.41 - 0.02 = 0.39.
TEST_F(FormLayoutTest, AttachmentsPlaceTheChildrenAsTheTableSays)
{
    const rectangle a0 = Rect(0.1f, 0.1f, 0.2f, 0.2f);
    const rectangle b0 = Rect(0.3f, 0.3f, 0.4f, 0.4f);
    const LayoutCase cases[] = {
        {"form left and right",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             f->AttachForm(a, Edge::Left, 0.01f);
             f->AttachForm(a, Edge::Right, 0.01f);
         },
         Rect(0, 0, 0.5f, 0.5f), Rect(0.01f, 0.1f, 0.49f, 0.2f), b0},
        {"form top and bottom",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             f->AttachForm(a, Edge::Top, 0.02f);
             f->AttachForm(a, Edge::Bottom, 0.03f);
         },
         Rect(0.2f, 0.2f, 0.6f, 0.6f), Rect(0.1f, 0.02f, 0.2f, 0.37f), b0},
        {"max size at the bottom-right of a small form",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             a->SetMaxSize(vector2(0.1f, 0.1f));
             f->AttachForm(a, Edge::Right, 0.005f);
             f->AttachForm(a, Edge::Bottom, 0.005f);
         },
         Rect(0, 0, 0.5f, 0.4f), Rect(0.395f, 0.295f, 0.495f, 0.395f), b0},
        {"max size at the bottom-right of a large form",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             a->SetMaxSize(vector2(0.1f, 0.1f));
             f->AttachForm(a, Edge::Right, 0.005f);
             f->AttachForm(a, Edge::Bottom, 0.005f);
         },
         Rect(0, 0, 0.9f, 0.8f), Rect(0.795f, 0.695f, 0.895f, 0.795f), b0},
        {"min size keeps the attached left edge and moves the right",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             a->SetMinSize(vector2(0.3f, 0.0f));
             f->AttachForm(a, Edge::Left, 0.05f);
         },
         Rect(0, 0, 1, 1), Rect(0.05f, 0.1f, 0.35f, 0.2f), b0},
        {"min size keeps the attached top edge and moves the bottom",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             a->SetMinSize(vector2(0.0f, 0.25f));
             f->AttachForm(a, Edge::Top, 0.15f);
         },
         Rect(0, 0, 1, 1), Rect(0.1f, 0.15f, 0.2f, 0.4f), b0},
        {"position left 0.5 is the form's middle",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) { f->AttachPos(a, Edge::Left, 0.5f); },
         Rect(0, 0, 0.3f, 0.3f), Rect(0.15f, 0.1f, 0.2f, 0.2f), b0},
        {"position right and bottom",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             f->AttachPos(a, Edge::Right, 0.5f);
             f->AttachPos(a, Edge::Bottom, 0.5f);
         },
         Rect(0, 0, 0.8f, 0.6f), Rect(0.1f, 0.1f, 0.4f, 0.3f), b0},
        {"horizontal centre keeps the width",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) { f->AttachPos(a, Edge::HCenter, 0.5f); },
         Rect(0, 0, 0.8f, 0.6f), Rect(0.35f, 0.1f, 0.45f, 0.2f), b0},
        {"vertical centre limited to the maximum height around the middle",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) {
             a->SetRect(Rect(0.1f, 0.0f, 0.2f, 0.4f));
             a->SetMaxSize(vector2(1.0f, 0.2f));
             f->AttachPos(a, Edge::VCenter, 0.5f);
         },
         Rect(0, 0, 1, 1), Rect(0.1f, 0.4f, 0.2f, 0.6f), b0},
        {"a form centre edge changes nothing",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget*) { f->AttachForm(a, Edge::HCenter, 0.3f); },
         Rect(0, 0, 1, 1), a0, b0},
        {"widget bottom above another placed by later form attachments",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget* b) {
             f->AttachWidget(a, Edge::Bottom, b, 0.005f);
             f->AttachForm(b, Edge::Top, 0.5f);
             f->AttachForm(b, Edge::Bottom, 0.1f);
         },
         Rect(0, 0, 1, 1), Rect(0.1f, 0.1f, 0.2f, 0.495f), Rect(0.3f, 0.5f, 0.4f, 0.9f)},
        {"widget left and right beside another",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget* b) {
             f->AttachWidget(a, Edge::Left, b, 0.01f);
             f->AttachWidget(b, Edge::Right, a, 0.02f);
             f->AttachForm(a, Edge::Right, 0.05f);
         },
         Rect(0, 0, 1, 1), Rect(0.41f, 0.1f, 0.95f, 0.2f), Rect(0.3f, 0.3f, 0.39f, 0.4f)},
        {"widget top below another placed by a position",
         [](nGuiFormLayout* f, nGuiWidget* a, nGuiWidget* b) {
             f->AttachWidget(a, Edge::Top, b, 0.01f);
             f->AttachPos(b, Edge::Bottom, 0.6f);
             f->AttachForm(a, Edge::Bottom, 0.05f);
         },
         Rect(0, 0, 1, 0.8f), Rect(0.1f, 0.49f, 0.2f, 0.75f), Rect(0.3f, 0.3f, 0.4f, 0.48f)},
    };
    for (const LayoutCase& c : cases)
    {
        // Layout changes the rects and limits, so each case must start again from a0, b0 and no
        // size limits.
        this->a->SetRect(a0);
        this->b->SetRect(b0);
        this->a->SetMinSize(vector2(0, 0));
        this->a->SetMaxSize(vector2(1, 1));
        this->form->DetachAll();
        c.attach(this->form, this->a, this->b);
        // Setting the form's rect is what runs the layout; attaching alone moves nothing.
        this->form->SetRect(c.formRect);
        ExpectRect(this->a->GetRect(), c.wantA, std::string(c.name) + ": a");
        ExpectRect(this->b->GetRect(), c.wantB, std::string(c.name) + ": b");
    }
}

// While hidden, SetRect stores the form's own rect but lays out no child. Once shown, setting the
// same rect again moves a's left to 0.01.
TEST_F(FormLayoutTest, AHiddenFormMovesNoChildUntilItsRectIsSetWhileShown)
{
    this->form->AttachForm(this->a, Edge::Left, 0.01f);
    this->form->Hide();
    this->form->SetRect(Rect(0, 0, 0.5f, 0.5f));
    ExpectRect(this->a->GetRect(), Rect(0.1f, 0.1f, 0.2f, 0.2f), "hidden");
    ExpectRect(this->form->GetRect(), Rect(0, 0, 0.5f, 0.5f), "form");
    this->form->Show();
    this->form->SetRect(Rect(0, 0, 0.5f, 0.5f));
    ExpectRect(this->a->GetRect(), Rect(0.01f, 0.1f, 0.2f, 0.2f), "shown");
}

TEST_F(FormLayoutTest, AttachmentsOfADeletedWidgetAreSkipped)
{
    // b is released after it is attached. The layout then skips a's left attachment to b, so a's
    // left stays 0.1. Its top moves to 0.3, below the old bottom 0.2, so the bottom comes out
    // equal to the top. The count stays 3, because skipped attachments are not removed.
    this->form->AttachWidget(this->a, Edge::Left, this->b, 0.01f);
    this->form->AttachForm(this->b, Edge::Top, 0.2f);
    this->form->AttachForm(this->a, Edge::Top, 0.3f);
    this->b->Release();
    this->form->SetRect(Rect(0, 0, 1, 1));
    ExpectRect(this->a->GetRect(), Rect(0.1f, 0.3f, 0.2f, 0.3f), "a");
    EXPECT_EQ(this->form->GetNumAttachments(), 3);
}

// Each cycle includes the form itself; setting its rect still returns, and a gets top 0.2 from its
// own attachment.
TEST_F(FormLayoutTest, ACycleOfAttachmentsEndsAtTheFormThatLaysOut)
{
    const std::vector<std::pair<const char*, std::function<void(nGuiFormLayout*, nGuiWidget*)>>> cycles = {
        {"to itself", [](nGuiFormLayout* f, nGuiWidget*) { f->AttachForm(f, Edge::Left, 0.1f); }},
        {"to itself beside a child", [](nGuiFormLayout* f, nGuiWidget* a) { f->AttachWidget(f, Edge::Top, a, 0.0f); }},
        {"two forms to each other",
         [this](nGuiFormLayout* f, nGuiWidget*) {
             // The second form is a child of the first and is shown so that it takes part in
             // layout. Each form then has an attachment to the other.
             auto* other = this->New<nGuiFormLayout>("nguiformlayout", "form/other");
             other->Show();
             f->AttachForm(other, Edge::Left, 0.1f);
             other->AttachPos(f, Edge::Right, 0.9f);
         }},
    };
    for (const auto& [name, attach] : cycles)
    {
        SCOPED_TRACE(name);
        this->form->DetachAll();
        attach(this->form, this->a);
        this->form->AttachForm(this->a, Edge::Top, 0.2f);
        this->form->Show();
        this->form->SetRect(Rect(0, 0, 1, 1));
        ExpectRect(this->a->GetRect(), Rect(0.1f, 0.2f, 0.2f, 0.2f), "a");
    }
}

TEST_F(FormLayoutTest, ScriptsAttachByEdgeNameAndGetTheIndex)
{
    // Edges are given by lowercase name, and each command returns the new attachment's index.
    // After layout, a's top is b's bottom 0.4 + 0.02 = 0.42, and b's right is 0.5 from position
    // 0.5.
    EXPECT_EQ(this->Ok("/gui/window0/form.attachform /gui/window0/form/a left 0.01"), "0");
    EXPECT_EQ(this->Ok("/gui/window0/form.attachwidget /gui/window0/form/a top /gui/window0/form/b 0.02"), "1");
    EXPECT_EQ(this->Ok("/gui/window0/form.attachpos /gui/window0/form/b right 0.5"), "2");
    this->form->SetRect(Rect(0, 0, 1, 1));
    ExpectRect(this->a->GetRect(), Rect(0.01f, 0.42f, 0.2f, 0.42f), "a");
    ExpectRect(this->b->GetRect(), Rect(0.3f, 0.3f, 0.5f, 0.4f), "b");
}

TEST_F(FormLayoutTest, BadScriptArgumentsAreScriptErrors)
{
    // The cases are an unknown or empty edge name, a target or reference that is not a widget, a
    // null or missing object, and a NaN offset.
    const char* bad[] = {
        "/gui/window0/form.attachform /gui/window0/form/a middle 0.01",
        "/gui/window0/form.attachform /gui/window0/form/a {} 0.01",
        "/gui/window0/form.attachform /sys/servers/gui left 0.01",
        "/gui/window0/form.attachform :null: left 0.01",
        "/gui/window0/form.attachwidget /gui/window0/form/a top /sys/servers/gui 0.02",
        "/gui/window0/form.attachpos /gui/window0/form/b right nan",
        "/gui/window0/form.attachpos /gui/window0/form/nothing right 0.5",
    };
    // Each bad line must fail without adding an attachment, and the log must name the bad edge
    // string.
    for (const char* line : bad) this->Fails(line);
    EXPECT_EQ(this->form->GetNumAttachments(), 0);
    EXPECT_NE(this->log.text.find("invalid Edge type string 'middle'"), std::string::npos);
}

}  // namespace
