//------------------------------------------------------------------------------
//  ndataskiplog.cc
//------------------------------------------------------------------------------
#include "kernel/ndataskiplog.h"
#include "kernel/ntypes.h"

#include <algorithm>
#include <utility>
#include <vector>

nDataSkipLog::nDataSkipLog(std::string name) : fileName(std::move(name))
{
}

nDataSkipLog::~nDataSkipLog()
{
    // Counts that were not reported yet are logged when the log is destroyed.
    this->Report();
}

void nDataSkipLog::Add(const std::string& kind, const std::string& line)
{
    auto it = this->kinds.find(kind);
    if (it == this->kinds.end())
    {
        // Once MaxKinds distinct kinds are held, a new kind is only counted in others; kinds
        // already held keep counting.
        if ((int)this->kinds.size() >= MaxKinds)
        {
            this->others++;
            return;
        }
        // order is the map size before insertion: 0 for the first kind, 1 for the second. The
        // first value's line is kept, and count starts at 0 because it is raised just below.
        it = this->kinds.emplace(kind, Kind{line, 0, (int)this->kinds.size()}).first;
    }
    it->second.count++;
}

/*
 * Report --
 *     The kinds in the order they were met, so that the log reads as
 *     the file does.
 */
void nDataSkipLog::Report()
{
    std::vector<const Kind*> met;
    for (const auto& [kind, k] : this->kinds) met.push_back(&k);
    // The map iterates by kind text, so sorting by order restores the order in which kinds were
    // met.
    std::sort(met.begin(), met.end(), [](const Kind* a, const Kind* b) { return a->order < b->order; });
    for (const Kind* k : met)
    {
        // A count of 3 logs the first line followed by "(and 2 more values like it)".
        if (k->count == 1) n_printf("%s\n", k->line.c_str());
        else n_printf("%s (and %d more values like it)\n", k->line.c_str(), k->count - 1);
    }
    if (this->others > 0)
    {
        n_printf("*** data file '%s': %d more values of other kinds not set\n", this->fileName.c_str(), this->others);
    }
    // Clearing lets a later Report, such as the destructor's, run without repeating lines.
    this->kinds.clear();
    this->others = 0;
}
