#ifndef N_DATASKIPLOG_H
#define N_DATASKIPLOG_H
//------------------------------------------------------------------------------
/**
    @class nDataSkipLog
    @ingroup Kernel

    The values a reader of a file from outside did not set, logged by
    kind: a file of a few megabytes of refused values costs a few lines
    of log, not one for each. A kind's first value is logged as it
    was met, with how many more of its kind followed; beyond MaxKinds
    kinds the rest are only counted.
*/
#include <map>
#include <string>

class nDataSkipLog
{
public:
    /// the kinds that get a line of their own
    static constexpr int MaxKinds = 16;

    explicit nDataSkipLog(std::string fileName);
    /// reports what is still kept (Report)
    ~nDataSkipLog();
    nDataSkipLog(const nDataSkipLog&) = delete;
    nDataSkipLog& operator=(const nDataSkipLog&) = delete;

    /**
        One value not set. 'kind' groups it with the values refused for
        the same reason; 'line' is the whole log line of the first of its
        kind (without the newline).
        Side effects: counted; nothing is logged yet.
    */
    void Add(const std::string& kind, const std::string& line);
    /// Side effects: one log line for each kind and one for the others; all is forgotten
    void Report();

private:
    struct Kind
    {
        std::string line;  ///< the first value's line
        int count = 0;
        int order = 0;     ///< when the kind was first met
    };
    std::string fileName;
    std::map<std::string, Kind> kinds;
    int others = 0;
};
#endif
