//------------------------------------------------------------------------------
//  Loading a binary persistence file of 100,000 objects (1,000 groups of
//  99 values, each value one command), beside two baselines in the same
//  run: reading the file's bytes with plain file calls, and making the
//  same objects with the same values straight through the kernel. The
//  load's cost above the second is what reading the format costs.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>

#include "benchscratch.h"
#include "kernel/nkernelserver.h"
#include "kernel/nenv.h"
#include "kernel/nloghandler.h"
#include "kernel/npersistserver.h"

#include <cstdio>
#include <string>

namespace
{

constexpr int kGroups = 1000;
constexpr int kValuesPerGroup = 99;

class QuietLog : public nLogHandler
{
};

/*
 * MakeTree --
 *     Results: the group node at path, holding kGroups groups of
 *     kValuesPerGroup integer values each; the values are numbered in
 *     order, so the tree is the same at every call.
 *     Side effects: makes kGroups * (kValuesPerGroup + 1) + 1 objects.
 */
nRoot* MakeTree(nKernelServer* ks, const char* path)
{
    nRoot* top = static_cast<nRoot*>(ks->New("nroot", path));
    ks->PushCwd(top);
    for (int g = 0; g < kGroups; g++)
    {
        nRoot* group = static_cast<nRoot*>(ks->New("nroot", ("g" + std::to_string(g)).c_str()));
        ks->PushCwd(group);
        for (int v = 0; v < kValuesPerGroup; v++)
        {
            static_cast<nEnv*>(ks->New("nenv", ("v" + std::to_string(v)).c_str()))->SetI(g * 100 + v);
        }
        ks->PopCwd();
    }
    ks->PopCwd();
    return top;
}

/// a kernel whose saver is the binary one, and the tree saved in its format
class SavedTree
{
public:
    SavedTree() : file(BenchScratchDir() + "/tree.nob")
    {
        this->ks.SetLogHandler(&this->log);
        if (!this->ks.GetPersistServer()->SetSaverClass(nString("nbinscriptserver"))) abort();
        nRoot* tree = MakeTree(&this->ks, "/tree");
        if (!tree->SaveAs(this->file.c_str())) abort();
        tree->Release();
    }

    QuietLog log;
    nKernelServer ks;
    const std::string file;
};

void BM_LoadBinary(benchmark::State& state)
{
    SavedTree saved;
    for (auto _ : state)
    {
        nObject* obj = saved.ks.LoadAs(saved.file.c_str(), "/loaded");
        if (!obj)
        {
            state.SkipWithError("load failed");
            break;
        }
        state.PauseTiming();
        obj->Release();
        state.ResumeTiming();
    }
}

/// the baseline: the file's bytes read with plain file calls
void BM_Baseline_ReadBytes(benchmark::State& state)
{
    SavedTree saved;
    char buf[65536];
    for (auto _ : state)
    {
        FILE* f = fopen(saved.file.c_str(), "rb");
        if (!f)
        {
            state.SkipWithError("open failed");
            break;
        }
        size_t total = 0;
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), f)) > 0) total += n;
        fclose(f);
        benchmark::DoNotOptimize(total);
    }
}

/// the baseline: the same objects and values made straight through the kernel
void BM_Baseline_MakeObjects(benchmark::State& state)
{
    SavedTree saved;
    for (auto _ : state)
    {
        nRoot* tree = MakeTree(&saved.ks, "/made");
        state.PauseTiming();
        tree->Release();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_MakeObjects)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
