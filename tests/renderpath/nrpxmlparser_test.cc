//------------------------------------------------------------------------------
//  The render-path file: attribute words and defaults as tables of cases,
//  and bad files (malformed, truncated, unknown words, long lines) that
//  fail at open with a message naming the file.
//------------------------------------------------------------------------------
#include "rpfixture.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{

/// a file with one pass of the given attributes and children
std::string PassFile(const std::string& attrs, const std::string& children = "")
{
    // The caller's attrs follow the pass name as written, so they must be complete attribute text.
    return R"(<RenderPath name="n" shaderpath="s"><Pass name="p" )" + attrs + ">" + children +
           "</Pass></RenderPath>";
}

/// a file with one phase of the given attributes in one pass
std::string PhaseFile(const std::string& attrs)
{
    // The phase always has a shader and one sequence, so a case varies only fourcc, sort and
    // lights.
    return PassFile("", R"(<Phase name="ph" shader="phase.fx" )" + attrs + R"(><Sequence shader="a.fx"/></Phase>)");
}

// Holds a fixed target, each kind of global, a pass with clear values, a state, a binding, a
// texture and one phase. Its values contain no '>' or '"', which Places needs in order to find the
// ends of tags and values.
const char* const ValidFile = R"(<?xml version="1.0"?>
<RenderPath name="test" shaderpath="home:shaders">
  <RenderTarget name="Fixed" format="A8R8G8B8" width="64" height="32"/>
  <Float name="f" value="0.5"/><Int name="i" value="3"/><Float4 name="v" value="1 2 3 4"/>
  <Texture name="t" value="tex.dds"/>
  <Pass name="scene" renderTarget="Fixed" clearColor="0 0 0 1" clearDepth="1" clearStencil="0" shader="p.fx">
    <Float name="Time" variable="f"/><Texture name="DiffMap0" value="tex2.dds"/>
    <Phase name="opaque" shader="phase.fx" fourcc="colr" sort="BackToFront" lights="on">
      <Sequence shader="a.fx"/>
    </Phase>
  </Pass>
</RenderPath>
)";

}  // namespace

// Only lower-case and capitalised "true", "on" and "yes" read as true; "TRUE", "1", empty and "no"
// give false instead of failing the open.
TEST_F(RenderPathTest, BoolWords)
{
    const struct
    {
        const char* word;
        bool value;
    } cases[] = {{"true", true}, {"True", true}, {"on", true},  {"On", true},    {"yes", true},
                 {"Yes", true},  {"1", false},   {"TRUE", false}, {"", false}, {"no", false}};
    for (const auto& c : cases)
    {
        // Each case reopens the file, so no earlier drawGui value carries over.
        ASSERT_TRUE(this->OpenText(PassFile(std::string("drawGui=\"") + c.word + "\"")));
        EXPECT_EQ(this->rp->GetPass(0).GetDrawGui(), c.value) << c.word;
        this->rp->Close();
    }
}

TEST_F(RenderPathTest, ClearAttributes)
{
    // Clear flags add 1 for a given clearColor, 2 for clearDepth and 4 for clearStencil, even when
    // the value equals the default. A colour with stencil 0 gives 5, and stencil 7 with depth 0
    // gives 6. An empty clearColor sets bit 1 yet keeps the default black with alpha 1.
    const struct
    {
        const char* attrs;
        int flags;
        vector4 color;
        float depth;
        int stencil;
    } cases[] = {
        {"", 0, vector4(0, 0, 0, 1), 1.0f, 0},
        {R"(clearColor="0.5 0.25 1 0" clearStencil="0")", 5, vector4(0.5f, 0.25f, 1, 0), 1.0f, 0},
        {R"(clearColor="")", 1, vector4(0, 0, 0, 1), 1.0f, 0},          // empty: the default colour
        {R"(clearColor="1 2 3 4 5")", 1, vector4(1, 2, 3, 4), 1.0f, 0}, // the first four count
        {R"(clearDepth="0.25")", 2, vector4(0, 0, 0, 1), 0.25f, 0},
        {R"(clearDepth=" 0.5 ")", 2, vector4(0, 0, 0, 1), 0.5f, 0},     // blanks around a number
        {R"(clearStencil="7" clearDepth="0")", 6, vector4(0, 0, 0, 1), 0.0f, 7},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(this->OpenText(PassFile(c.attrs))) << c.attrs << "\n" << this->log.text;
        const nRpPass& pass = this->rp->GetPass(0);
        EXPECT_EQ(pass.GetClearFlags(), c.flags) << c.attrs;
        // Tolerance 0 means the parsed colour must match the literals exactly.
        EXPECT_TRUE(pass.GetClearColor().isequal(c.color, 0.0f)) << c.attrs;
        EXPECT_FLOAT_EQ(pass.GetClearDepth(), c.depth) << c.attrs;
        EXPECT_EQ(pass.GetClearStencil(), c.stencil) << c.attrs;
        this->rp->Close();
    }
}

TEST_F(RenderPathTest, SortWordsAndFourCC)
{
    // The fourcc packs its characters with the first in the lowest byte: "dept" gives 0x74706564,
    // with 'd' (0x64) at the bottom.
    const struct
    {
        const char* attrs;
        nRpPhase::SortingOrder order;
        nFourCC fourcc;
    } cases[] = {
        {R"(fourcc="colr" sort="None")", nRpPhase::None, 0x726C6F63u},
        {R"(fourcc="dept" sort="FrontToBack")", nRpPhase::FrontToBack, 0x74706564u},
        {R"(fourcc="abcd" sort="BackToFront" lights="yes")", nRpPhase::BackToFront, 0x64636261u},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(this->OpenText(PhaseFile(c.attrs))) << c.attrs << "\n" << this->log.text;
        const nRpPhase& phase = this->rp->GetPass(0).GetPhase(0);
        EXPECT_EQ(phase.GetSortingOrder(), c.order) << c.attrs;
        EXPECT_EQ(phase.GetFourCC(), c.fourcc) << c.attrs;
        this->rp->Close();
    }
}

TEST_F(RenderPathTest, ShaderStates)
{
    // The <Unknown> element is skipped, so its Time of 9 leaves 1.5; a Time given both value and
    // variable keeps the value.
    ASSERT_TRUE(this->OpenText(PassFile(R"(shader="p.fx")", R"(
        <Float name="Time" value="1.5" variable="ignored"/>
        <Int name="CullMode" value="2"/>
        <Float4 name="MatAmbient" value="1 2 3 4"/>
        <Float name="Scale"/>
        <Unknown name="Time" value="9"/>
        <Texture name="DiffMap0" value="tex.dds"/>)")))
        << this->log.text;
    const nRpPass& pass = this->rp->GetPass(0);
    const nShaderParams& params = pass.GetShaderParams();
    // Time, CullMode, MatAmbient and DiffMap0 are set; Scale, with neither value nor variable, is
    // left out.
    EXPECT_EQ(params.GetNumValidParams(), 4);
    EXPECT_FLOAT_EQ(params.GetArg(nShaderState::Time).GetFloat(), 1.5f);
    EXPECT_EQ(params.GetArg(nShaderState::CullMode).GetInt(), 2);
    EXPECT_FLOAT_EQ(params.GetArg(nShaderState::MatAmbient).GetFloat4().z, 3.0f);
    EXPECT_FALSE(params.IsParameterValid(nShaderState::Scale));  // neither value nor variable
    ASSERT_NE(params.GetArg(nShaderState::DiffMap0).GetTexture(), nullptr);
    // value and variable: the constant, no binding
    EXPECT_EQ(pass.GetVariableBindings().GetNumVariables(), 0);
}

TEST_F(RenderPathTest, UnknownElementsAreSkippedAndVariablesAfterPassesDeclared)
{
    // <Comment>, <Shader>, <Other> and <Bogus> are skipped wherever they stand, and a phase takes
    // only Sequence children.
    ASSERT_TRUE(this->OpenText(R"(<RenderPath name="n" shaderpath="s">
        <Comment/><Pass name="p"><Shader/><Float name="Time" variable="late"/>
        <Phase name="ph" shader="ph.fx" fourcc="colr" sort="None"><Other shader="x.fx"/><Sequence shader="a.fx"/></Phase>
        </Pass><Float name="late" value="3"/><Bogus/></RenderPath>)"))
        << this->log.text;
    EXPECT_EQ(this->rp->GetPass(0).GetPhase(0).GetNumSequences(), 1);
    // "late" is declared after the pass that binds it, yet the open succeeds, because references
    // are checked once the whole file is read.
    ASSERT_NE(this->Global("late"), nullptr);
    EXPECT_FLOAT_EQ(this->Global("late")->GetFloat(), 3.0f);
}

TEST_F(RenderPathTest, GlobalVariableDeclaredTwiceKeepsTheLastValue)
{
    ASSERT_TRUE(this->OpenText(R"(<RenderPath name="n" shaderpath="s"><Int name="x" value="1"/>)"
                               R"(<Int name="x" value="2"/><Int name="y"/></RenderPath>)"));
    EXPECT_EQ(this->Global("x")->GetInt(), 2);
    // An Int declared without a value is 0.
    EXPECT_EQ(this->Global("y")->GetInt(), 0);
}

// Every fault of a file from outside fails the open with a message that
// names the file, whatever stage finds it.
TEST_F(RenderPathTest, BadFilesFailAtOpenNamingTheFile)
{
    // A 100000-character word, used where names and lines run far past ordinary lengths.
    const std::string longName(100000, 'x');
    std::string deep;
    // 60000 Pass start tags with no end tag, far deeper than the 256 levels allowed.
    for (int i = 0; i < 60000; i++) deep += "<Pass>";
    const struct
    {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty file", "", "empty"},
        {"not XML", "this is no xml at all", "Error"},
        {"malformed", R"(<RenderPath name="n" shaderpath="s"><Pass name="p"></RenderPath>)", "Error"},
        {"no root", R"(<Other name="n" shaderpath="s"/>)", "no RenderPath element"},
        {"no name", R"(<RenderPath shaderpath="s"/>)", "has no name"},
        {"no shader path", R"(<RenderPath name="n"/>)", "has no shaderpath"},
        {"unknown format", R"(<RenderPath name="n" shaderpath="s"><RenderTarget name="r" format="RGB"/></RenderPath>)",
         "nTexture2::StringToFormat(): invalid string 'RGB'"},
        {"no format", R"(<RenderPath name="n" shaderpath="s"><RenderTarget name="r"/></RenderPath>)", "has no format"},
        {"unnamed target", R"(<RenderPath name="n" shaderpath="s"><RenderTarget format="A8"/></RenderPath>)",
         "a RenderTarget has no name"},
        {"unknown sort", PhaseFile(R"(fourcc="colr" sort="Random")"),
         "nRpPhase::StringToSortingOrder(): invalid string 'Random'!"},
        {"no sort", PhaseFile(R"(fourcc="colr")"), "invalid string ''"},
        {"short fourcc", PhaseFile(R"(fourcc="col" sort="None")"), "fourcc 'col' is not four characters"},
        {"long fourcc", PhaseFile(R"(fourcc="colrx" sort="None")"), "is not four characters"},
        {"phase without shader", PassFile("", R"(<Phase name="ph" fourcc="colr" sort="None"/>)"), "has no shader"},
        {"sequence without shader", PassFile("", R"(<Phase shader="a" fourcc="colr" sort="None"><Sequence/></Phase>)"),
         "a sequence of phase '' has no shader"},
        {"partial clear colour", PassFile(R"(clearColor="1 0 0")"), "clearColor '1 0 0' is not four numbers"},
        {"unknown parameter", PassFile("", R"(<Float name="Tim" value="1"/>)"), "unknown shader parameter 'Tim'"},
        {"partial float4 state", PassFile("", R"(<Float4 name="MatAmbient" value="1 2"/>)"), "is not four numbers"},
        {"partial float4 global", R"(<RenderPath name="n" shaderpath="s"><Float4 name="v" value="1"/></RenderPath>)",
         "global variable 'v': '1' is not four numbers"},
        {"unnamed global", R"(<RenderPath name="n" shaderpath="s"><Int value="1"/></RenderPath>)",
         "a global Int variable has no name"},
        {"texture without file", R"(<RenderPath name="n" shaderpath="s"><Texture name="t"/></RenderPath>)",
         "has no file name"},
        {"texture that does not load", R"(<RenderPath name="n" shaderpath="s"><Texture name="t" value="bad.dds"/></RenderPath>)",
         "nRpXmlParser::ParseGlobalVariable(): could not load texture 'bad.dds'!"},
        {"state texture that does not load", PassFile("", R"(<Texture name="DiffMap0" value="bad.dds"/>)"),
         "could not load texture 'bad.dds'!"},
        {"texture name held by another object",
         R"(<RenderPath name="n" shaderpath="s"><Texture name="t" value="taken.dds"/></RenderPath>)",
         "could not load texture 'taken.dds'!"},
        {"empty variable name", PassFile("", R"(<Float name="Time" variable=""/>)"), "binds an empty variable name"},
        {"undeclared target", PassFile(R"(renderTarget="Nowhere")"), "uses the undeclared render target 'Nowhere'"},
        {"undeclared variable", PassFile("", R"(<Float name="Time" variable="never"/>)"),
         "binds the undeclared global variable 'never'"},
        {"long line", R"(<RenderPath name=")" + longName + R"(" shaderpath="s"><Pass name=")" + longName +
                          R"(" renderTarget=")" + longName + R"("/></RenderPath>)",
         "uses the undeclared render target"},
        {"long unknown word", PassFile("", R"(<Float name=")" + longName + R"(" value="1"/>)"),
         "unknown shader parameter"},
        {"word for a number", PassFile(R"(clearDepth="deep")"), "Pass 'p': clearDepth 'deep' is not a number"},
        {"number cut by a stray character", R"(<RenderPath name="n" shaderpath="s"><Float name="f" value="0<5"/></RenderPath>)",
         "Float 'f': value '0<5' is not a number"},
        {"two numbers for one", PassFile("", R"(<Float name="Time" value="1 2"/>)"), "value '1 2' is not a number"},
        {"fraction for a whole number", R"(<RenderPath name="n" shaderpath="s"><RenderTarget name="r" format="A8" width="6.5"/></RenderPath>)",
         "RenderTarget 'r': width '6.5' is not a whole number"},
        {"whole number out of range", PassFile(R"(clearStencil="99999999999")"), "clearStencil '99999999999' is not a whole number"},
        {"no number at all", PassFile(R"(clearDepth="")"), "clearDepth '' is not a number"},
        {"not a finite number", PassFile(R"(clearDepth="nan")"), "clearDepth 'nan' is not a number"},
        {"word among four numbers", PassFile(R"(clearColor="0 < 0 1")"), "clearColor '0 < 0 1' is not four numbers"},
        {"word after four numbers", PassFile("", R"(<Float4 name="MatAmbient" value="1 2 3 4 x"/>)"),
         "'1 2 3 4 x' is not four numbers"},
        {"unknown attribute", R"(<RenderPath name="n" shaderpath="s"><RenderTarget name="r" format="A8" widht="64"/></RenderPath>)",
         "RenderTarget 'r': unknown attribute 'widht'"},
        {"unknown attribute of the root", R"(<RenderPath name="n" shaderPath="s" shaderpath="s"/>)",
         "RenderPath 'n': unknown attribute 'shaderPath'"},
        {"unknown attribute of a sequence", PassFile("", R"(<Phase shader="a" fourcc="colr" sort="None"><Sequence shadr="b"/></Phase>)"),
         "Sequence: unknown attribute 'shadr'"},
        {"stray '<' hiding an element", R"(<RenderPath name="n" shaderpath="s">)" "\n" R"(<<Int name="i" value="3"/></RenderPath>)",
         "RenderPath 'n': '<<Int name=\"i\" value=\"3\"/' is no element"},
        {"stray text hiding an element", R"(<RenderPath name="n" shaderpath="s"> "Int name="i" value="3"/></RenderPath>)",
         "RenderPath 'n': stray text '\"Int name=\"i\" value=\"3\"/>'"},
        {"lead byte at the end", std::string(R"(<RenderPath name="n" shaderpath="s">)") + "\xF4", "Error"},
        {"elements nested 60000 deep", R"(<RenderPath name="n" shaderpath="s">)" + deep,
         "nests elements deeper than 256 levels"},
    };
    // Loads of bad.dds fail on the recording server.
    this->gfx->FailLoadsOf("bad.dds");
    // an object of a script holds the pooled name of a texture
    this->ks->New("nroot", "/sys/share/rsrc/tex/taken_dds");
    // Every case must fail the open, name both the file and the fault, and leave no pass or target
    // behind.
    for (const auto& c : cases)
    {
        // Clearing the log for each case keeps an earlier case's message from satisfying a later
        // one.
        this->log.text.clear();
        EXPECT_FALSE(this->OpenText(c.text)) << c.what;
        EXPECT_FALSE(this->rp->IsOpen()) << c.what;
        // Messages name the file by its full path under the fixture's directory.
        EXPECT_NE(this->log.text.find(this->dir + "/renderpath.xml"), std::string::npos) << c.what << ": "
                                                                                         << this->log.text.substr(0, 300);
        EXPECT_NE(this->log.text.find(c.message), std::string::npos) << c.what << ": " << this->log.text.substr(0, 300);
        EXPECT_EQ(this->rp->GetNumPasses(), 0) << c.what;
        EXPECT_EQ(this->rp->GetNumRenderTargets(), 0) << c.what;
    }
}

TEST_F(RenderPathTest, MissingFileFailsAtOpenXml)
{
    this->rp->SetFilename((this->dir + "/none.xml").c_str());
    // SetFilename alone reads nothing; OpenXml reads the file and fails when it is missing.
    EXPECT_FALSE(this->rp->OpenXml());
    EXPECT_NE(this->log.text.find("none.xml"), std::string::npos) << this->log.text;
}

// Every prefix of a valid file either opens (then closes cleanly) or
// fails with a message; none crashes or reads past its end.
TEST_F(RenderPathTest, TruncatedFilesFailCleanly)
{
    // Each prefix is tried, from the empty text to the whole.
    const std::string full = ValidFile;
    int opened = 0;
    for (size_t len = 0; len <= full.size(); len++)
    {
        this->log.text.clear();
        // A prefix that opens is closed, so the next attempt starts from an empty path.
        if (this->OpenText(full.substr(0, len)))
        {
            opened++;
            this->rp->Close();
        }
        else
        {
            EXPECT_NE(this->log.text.find("renderpath.xml"), std::string::npos) << len;
        }
    }
    // only the whole file and those cut in its trailing blanks open
    EXPECT_GE(opened, 1);
    // ValidFile ends in one newline, so besides the whole text only the cut just before that
    // newline can open; the bound of 3 leaves room.
    EXPECT_LE(opened, 3);
}

namespace
{

/// what a byte of a render-path file belongs to
struct Place
{
    // The kind of a byte decides what corrupting it may change.
    enum Kind
    {
        Declaration,    // the XML declaration, which nothing reads
        Between,        // the blanks between elements
        Markup,         // '<', '>', '/', '=', quotes and blanks inside a tag
        ElementName,
        AttributeName,
        Value,
    } kind = Between;
    // element and attribute are those the byte falls under; both stay empty outside tags.
    std::string element;
    std::string attribute;
    /// the tag of an element with no children and no end tag, [begin, end); empty otherwise
    size_t tagBegin = 0;
    size_t tagEnd = 0;
};

bool NameChar(char c)
{
    // Only letters and digits count. The cast keeps bytes above 127 from reaching isalnum as
    // negative values.
    return isalnum(uchar(c)) != 0;
}

/// what each byte of a file of plain tags and quoted values belongs to
std::vector<Place> Places(const std::string& text)
{
    // Every byte starts as Between; only bytes of the declaration or of a tag are marked
    // otherwise.
    std::vector<Place> places(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (0 == text.compare(i, 2, "<?"))
        {
            // Assumes the declaration closes; the +2 takes "?>" into it.
            const size_t end = text.find("?>", i) + 2;
            for (; i < end; i++) places[i].kind = Place::Declaration;
            continue;
        }
        // Text outside tags stays Between.
        if (text[i] != '<')
        {
            i++;
            continue;
        }
        const size_t tagBegin = i;
        // The tag runs to the first '>', so no value may hold one; the +1 includes the '>'.
        const size_t tagEnd = text.find('>', i) + 1;
        // Childless means the tag ends in "/>", and tagEnd - 2 is the byte before '>'.
        const bool childless = text[tagEnd - 2] == '/';
        Place place;
        place.kind = Place::Markup;
        places[i++] = place;
        // An end tag's '/' is markup too; its name is then marked as an ElementName with no tag
        // range.
        if (text[i] == '/') places[i++] = place;
        const size_t nameBegin = i;
        while (NameChar(text[i])) i++;
        place.element = text.substr(nameBegin, i - nameBegin);
        place.kind = Place::ElementName;
        if (childless)
        {
            place.tagBegin = tagBegin;
            place.tagEnd = tagEnd;
        }
        for (size_t k = nameBegin; k < i; k++) places[k] = place;
        // Reset so that attributes and markup after the name carry no range; only name bytes can
        // lead to cutting the element.
        place.tagBegin = place.tagEnd = 0;
        // For <Int name="i" value="3"/>, "Int" is ElementName; each blank, '=', quote, '/' and '>'
        // is Markup; "name" and "value" are AttributeName; and i and 3 are Value under attribute
        // name and value respectively.
        while (i < tagEnd)
        {
            if (NameChar(text[i]))
            {
                const size_t attrBegin = i;
                while (NameChar(text[i])) i++;
                place.attribute = text.substr(attrBegin, i - attrBegin);
                place.kind = Place::AttributeName;
                for (size_t k = attrBegin; k < i; k++) places[k] = place;
                continue;
            }
            place.kind = Place::Markup;
            places[i] = place;
            // Any byte but a quote is plain markup. A quote opens a value that runs to the next
            // quote, which assumes values hold none.
            if (text[i++] != '"') continue;
            place.kind = Place::Value;
            for (; text[i] != '"'; i++) places[i] = place;
            place.kind = Place::Markup;
            places[i++] = place;
        }
    }
    return places;
}

/// how many numbers an attribute holds, 0 for text
size_t NumbersIn(const Place& place)
{
    // Follows what the parser requires: four for clearColor; one for sizes, clearDepth and
    // clearStencil; and for value, four on Float4, one on Float and Int, and none for anything
    // else.
    if (place.attribute == "clearColor") return 4;
    if (place.attribute == "relSize" || place.attribute == "width" || place.attribute == "height" ||
        place.attribute == "clearDepth" || place.attribute == "clearStencil")
    {
        return 1;
    }
    if (place.attribute != "value") return 0;
    if (place.element == "Float4") return 4;
    return (place.element == "Float" || place.element == "Int") ? 1 : 0;
}

/// whether the text is count numbers between blanks (four or more where four are wanted)
bool ReadsAsNumbers(const std::string& text, size_t count)
{
    // Splits on blanks, and each word must parse whole with strtod, so "0<5" fails at '<'.
    std::istringstream in(text);
    std::string word;
    size_t n = 0;
    while (in >> word)
    {
        char* end = nullptr;
        strtod(word.c_str(), &end);
        if (end == word.c_str() || *end) return false;
        n++;
    }
    // For one number exactly one word counts; for four, four or more, as the parser accepts extra
    // numbers after the first four.
    return (count == 1) ? (n == 1) : (n >= count);
}

std::string Text(const nString& s)
{
    // An empty nString yields an empty std::string without calling Get().
    return s.IsEmpty() ? std::string() : std::string(s.Get());
}

std::string ArgText(const nShaderArg& arg)
{
    std::ostringstream out;
    switch (arg.GetType())
    {
        case nShaderState::Int: out << arg.GetInt(); break;
        case nShaderState::Float: out << arg.GetFloat(); break;
        case nShaderState::Float4:
        {
            const nFloat4 f = arg.GetFloat4();
            out << f.x << ' ' << f.y << ' ' << f.z << ' ' << f.w;
            break;
        }
        // A texture parameter shows its file name, or "-" when it holds none.
        case nShaderState::Texture: out << (arg.GetTexture() ? Text(arg.GetTexture()->GetFilename()) : "-"); break;
        default: out << "?"; break;
    }
    return out.str();
}

/// one line for each target, global, pass, shader state, binding, phase and sequence of an open render path
std::vector<std::string> Describe(const nRenderPath2& rp)
{
    std::vector<std::string> lines;
    // Lines follow a fixed order (path, targets, globals, then each pass with its states,
    // bindings, phases and sequences), so two descriptions compare line by line.
    lines.push_back("path " + Text(rp.GetName()) + " " + Text(rp.GetShaderPath()));
    for (int i = 0; i < rp.GetNumRenderTargets(); i++)
    {
        const nRpRenderTarget& rt = rp.GetRenderTarget(i);
        std::ostringstream out;
        out << "target " << Text(rt.GetName()) << " " << rt.GetFormat() << " " << rt.GetRelSize() << " "
            << rt.GetWidth() << "x" << rt.GetHeight();
        lines.push_back(out.str());
    }
    nVariableServer* vs = nVariableServer::Instance();
    for (int i = 0; i < rp.GetNumVariableHandles(); i++)
    {
        const int h = rp.GetVariableHandleAt(i);
        // Globals are looked up by the handles the path recorded, so only this file's globals
        // appear.
        const nVariable* var = vs->GetGlobalVariableContext().GetVariable(h);
        std::ostringstream out;
        out << "global " << vs->GetVariableName(h) << " ";
        switch (var->GetType())
        {
            case nVariable::Int: out << var->GetInt(); break;
            case nVariable::Float: out << var->GetFloat(); break;
            case nVariable::Vector4:
            {
                const vector4& v = var->GetVector4();
                out << v.x << ' ' << v.y << ' ' << v.z << ' ' << v.w;
                break;
            }
            case nVariable::Object: out << Text(static_cast<nTexture2*>(var->GetObj())->GetFilename()); break;
            default: out << "?"; break;
        }
        lines.push_back(out.str());
    }
    for (int p = 0; p < rp.GetNumPasses(); p++)
    {
        const nRpPass& pass = rp.GetPass(p);
        const vector4& c = pass.GetClearColor();
        std::ostringstream out;
        out << "pass " << Text(pass.GetName()) << " " << Text(pass.GetShaderPath()) << " "
            << Text(pass.GetRenderTargetName()) << " " << Text(pass.GetTechnique()) << " clear "
            << pass.GetClearFlags() << " " << c.x << ' ' << c.y << ' ' << c.z << ' ' << c.w << " "
            << pass.GetClearDepth() << " " << pass.GetClearStencil() << " " << pass.GetDrawQuad()
            << pass.GetDrawShadowVolumes() << pass.GetDrawGui() << pass.GetShadowEnabledCondition();
        lines.push_back(out.str());
        const nShaderParams& params = pass.GetShaderParams();
        for (int i = 0; i < params.GetNumValidParams(); i++)
        {
            lines.push_back(std::string("state ") + nShaderState::ParamToString(params.GetParamByIndex(i)) + " " +
                            ArgText(params.GetArgByIndex(i)));
        }
        const nVariableContext& bindings = pass.GetVariableBindings();
        for (int i = 0; i < bindings.GetNumVariables(); i++)
        {
            const nVariable& b = bindings.GetVariableAt(i);
            // A binding prints its variable's name and the number of the shader parameter it
            // feeds.
            lines.push_back(std::string("binding ") + vs->GetVariableName(b.GetHandle()) + " " +
                            std::to_string(b.GetInt()));
        }
        for (int i = 0; i < pass.GetNumPhases(); i++)
        {
            const nRpPhase& phase = pass.GetPhase(i);
            std::ostringstream ph;
            ph << "phase " << Text(phase.GetName()) << " " << Text(phase.GetShaderPath()) << " "
               << Text(phase.GetTechnique()) << " " << phase.GetFourCC() << " " << phase.GetSortingOrder() << " "
               << phase.GetLightsEnabled();
            lines.push_back(ph.str());
            for (int k = 0; k < phase.GetNumSequences(); k++)
            {
                lines.push_back("sequence " + Text(phase.GetSequence(k).GetShaderPath()));
            }
        }
    }
    return lines;
}

/// how many lines differ between two descriptions of the same length
int Differences(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    int n = 0;
    // Assumes b is at least as long as a; the caller checks equal sizes first.
    for (size_t i = 0; i < a.size(); i++) n += (a[i] != b[i]) ? 1 : 0;
    return n;
}

}  // namespace

// The same file corrupted one byte at a time. Whatever breaks its markup,
// an attribute's name or a number is refused with a message naming the
// file, and nothing of it is kept. What still opens is a file the format
// reads as it stands: a changed declaration or text between elements
// changes nothing; an element whose name no longer means anything is
// skipped, and the path is the file's without it; a changed word in a
// value (a name, a file, a fourcc, a flag) changes that one thing.
TEST_F(RenderPathTest, CorruptedFilesFailCleanly)
{
    // The description of the unchanged file is the reference every opened variant is compared
    // with.
    const std::string full = ValidFile;
    ASSERT_TRUE(this->OpenText(full)) << this->log.text;
    const std::vector<std::string> whole = Describe(*this->rp);
    this->rp->Close();
    const std::vector<Place> places = Places(full);
    // Each chosen byte is tried as NUL, '<', a quote, 0xff and a blank; a byte already equal to
    // the replacement is skipped.
    const char replacements[] = {'\0', '<', '"', '\xff', ' '};
    int opened = 0;
    int refused = 0;
    // Every third byte of the file is corrupted, one at a time.
    for (size_t pos = 0; pos < full.size(); pos += 3)
    {
        const Place& place = places[pos];
        for (char r : replacements)
        {
            if (full[pos] == r) continue;
            std::string text = full;
            text[pos] = r;
            const std::string what = "'" + std::string(1, full[pos]) + "' at " + std::to_string(pos) + " (" +
                                     place.element + " " + place.attribute + ") made " +
                                     std::to_string(int(uchar(r)));
            this->log.text.clear();
            // A refused open must leave nothing: no passes, no targets, and a message naming the
            // file.
            if (!this->OpenText(text))
            {
                refused++;
                EXPECT_FALSE(this->rp->IsOpen()) << what;
                EXPECT_EQ(this->rp->GetNumPasses(), 0) << what;
                EXPECT_EQ(this->rp->GetNumRenderTargets(), 0) << what;
                EXPECT_NE(this->log.text.find(this->dir + "/renderpath.xml"), std::string::npos) << what;
                continue;
            }
            opened++;
            const std::vector<std::string> got = Describe(*this->rp);
            this->rp->Close();
            // What may open depends on the changed byte's kind. In the declaration or between
            // elements nothing changes; in an element name only a childless element may vanish; in
            // a value at most one line changes; bytes of markup or attribute names must never
            // open.
            switch (place.kind)
            {
                case Place::Declaration:
                case Place::Between:
                    EXPECT_EQ(got, whole) << what;
                    break;
                case Place::ElementName:
                {
                    // An element with an end tag cannot be dropped whole, so opening here is a
                    // failure.
                    ASSERT_LT(place.tagBegin, place.tagEnd) << what << ": an element with an end tag opened";
                    std::string without = full;
                    // The same file with the whole childless tag removed must open and give the
                    // same description.
                    without.erase(place.tagBegin, place.tagEnd - place.tagBegin);
                    ASSERT_TRUE(this->OpenText(without)) << what;
                    EXPECT_EQ(got, Describe(*this->rp)) << what;
                    this->rp->Close();
                    break;
                }
                case Place::Value:
                {
                    // For a numeric attribute, the corrupted value must still read as the numbers
                    // the parser wants, and no quote may stand in it.
                    const size_t numbers = NumbersIn(place);
                    if (numbers > 0)
                    {
                        size_t begin = pos;
                        while (places[begin - 1].kind == Place::Value) begin--;
                        // The value is cut from the corrupted text, from its first byte to the
                        // original closing quote, so a replaced byte always lies inside it.
                        const std::string value = text.substr(begin, full.find('"', begin) - begin);
                        EXPECT_TRUE(r != '"' && ReadsAsNumbers(value, numbers)) << what << ": '" << value << "'";
                    }
                    ASSERT_EQ(got.size(), whole.size()) << what;
                    // A changed word in a value (a name, a file, a fourcc or a flag) changes one
                    // thing, so at most one line.
                    EXPECT_LE(Differences(got, whole), 1) << what;
                    break;
                }
                default:
                    // Bytes of markup and attribute names never leave an openable file.
                    ADD_FAILURE() << what << " opened";
                    break;
            }
        }
    }
    // both outcomes were met
    EXPECT_GT(opened, 0);
    // Both outcomes must occur: some corruptions reached the parser's refusals, and some left
    // files that still open.
    EXPECT_GT(refused, 0);
}
