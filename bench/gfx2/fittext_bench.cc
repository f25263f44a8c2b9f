//------------------------------------------------------------------------------
//  Fitting a long name (one word of 10 KB, 30 KB, 100 KB, 1 MB) to a name label's
//  box (0.18 by 0.1 of a 640x480 display) in the server's default font:
//  FitText beside one measure of the whole text (the linear pass FitText
//  itself begins with) and beside the fitting that measured the rest of the
//  word again for every line it cut, kept here as it was (run only at
//  sizes where it finishes in seconds). Runs headless on SDL's offscreen
//  driver unless SDL_VIDEODRIVER names another.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "textbenchdisplay.h"

#include "gfx2/nd3d9server.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

/// the text box of the boxer's name label, relative to the display
const vector2 Box(0.18f, 0.1f);

/// the server's display open at 640x480 with its default font current
using FitScene = TextBenchDisplay;

FitScene* TheFitScene()
{
    static FitScene* scene = new FitScene;
    return scene;
}

/// a name of the size in bytes without a space in it
nString LongName(size_t size)
{
    std::string s;
    s.reserve(size);
    while (s.size() < size) s += "Boxer";
    s.resize(size);
    return nString(s.c_str());
}

//--- the fitting as it was: the rest of a word measured again for every line ---

size_t OldCharLength(const std::string& s, size_t i)
{
    size_t n = 1;
    while (i + n < s.size() && 0x80 == (uchar(s[i + n]) & 0xC0)) n++;
    return n;
}

std::vector<std::string> OldSplit(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

bool OldFitText(nGfxServer2* gfx, const nString& inText, const vector2& size, nString& outText)
{
    const std::string text = inText.IsEmpty() ? std::string() : std::string(inText.Get());
    const auto width = [gfx](const std::string& s) { return s.empty() ? 0.0f : gfx->GetTextExtent(nString(s.c_str())).x; };
    const vector2 whole = gfx->GetTextExtent(nString(text.c_str()));
    if (text.empty() || (whole.x <= size.x && whole.y <= size.y))
    {
        outText = text.c_str();
        return true;
    }
    const auto head = [&](const std::string& s, const std::string& tail) {
        size_t n = OldCharLength(s, 0);
        while (n < s.size() && width(s.substr(0, n + OldCharLength(s, n)) + tail) <= size.x) n += OldCharLength(s, n);
        return n;
    };
    std::vector<std::string> lines;
    for (const std::string& paragraph : OldSplit(text, '\n'))
    {
        std::string line;
        bool first = true;
        for (std::string word : OldSplit(paragraph, ' '))
        {
            const std::string joined = first ? word : line + " " + word;
            first = false;
            if (width(joined) <= size.x)
            {
                line = joined;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            while (word.size() > OldCharLength(word, 0) && width(word) > size.x)
            {
                const size_t n = head(word, "");
                lines.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = word;
        }
        lines.push_back(line);
    }
    const float lineHeight = gfx->GetTextExtent(nString("X")).y;
    const float capacity = lineHeight > 0.0f ? size.y / lineHeight + 0.001f : float(lines.size());
    const size_t maxLines = capacity < float(lines.size()) ? size_t(std::max(1.0f, std::floor(capacity))) : lines.size();
    const bool complete = lines.size() <= maxLines;
    if (!complete)
    {
        std::string rest = lines[maxLines - 1] + " " + lines[maxLines];
        lines.resize(maxLines);
        const std::string dots = "...";
        size_t n = width(rest + dots) <= size.x ? rest.size() : (width(dots) <= size.x ? head(rest, dots) : 0);
        while (n > 0 && ' ' == rest[n - 1]) n--;
        lines.back() = rest.substr(0, n) + dots;
    }
    std::string fitted;
    for (size_t i = 0; i < lines.size(); i++)
    {
        if (i > 0) fitted += "\n";
        fitted += lines[i];
    }
    outText = fitted.c_str();
    return complete;
}

/// a fitted name ends in "..." on a few lines
bool LooksFitted(const nString& out)
{
    const std::string s = out.IsEmpty() ? std::string() : std::string(out.Get());
    return s.size() > 3 && s.size() < 1000 && 0 == s.compare(s.size() - 3, 3, "...");
}

void BM_FitText(benchmark::State& state)
{
    FitScene* scene = TheFitScene();
    const nString name = LongName(size_t(state.range(0)));
    nString out;
    for (auto _ : state)
    {
        scene->gfx->FitText(name, Box, out);
        benchmark::DoNotOptimize(out.Get());
    }
    if (!LooksFitted(out)) state.SkipWithError("the name was not fitted with \"...\"");
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FitText)->Arg(10 << 10)->Arg(30 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_MeasureWholeText(benchmark::State& state)
{
    FitScene* scene = TheFitScene();
    const nString name = LongName(size_t(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scene->gfx->GetTextExtent(name));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MeasureWholeText)->Arg(10 << 10)->Arg(30 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_OldFitText(benchmark::State& state)
{
    FitScene* scene = TheFitScene();
    const nString name = LongName(size_t(state.range(0)));
    nString out;
    nString fitted;
    for (auto _ : state)
    {
        OldFitText(scene->gfx, name, Box, out);
        benchmark::DoNotOptimize(out.Get());
    }
    scene->gfx->FitText(name, Box, fitted);
    if (!(out == fitted)) state.SkipWithError("the old fitting and FitText differ");
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_OldFitText)->Arg(10 << 10)->Arg(30 << 10)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
