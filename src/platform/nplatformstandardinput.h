#ifndef N_PLATFORMSTANDARDINPUT_H
#define N_PLATFORMSTANDARDINPUT_H
//------------------------------------------------------------------------------
/**
    @class nPlatformStandardInput
    @ingroup Platform

    The program reads nothing from its standard input. Left as it came (a
    terminal, a pipe a supervisor never writes), a script's read of it
    would wait for ever, and Tcl resumes such a read when interrupted; on
    /dev/null it ends at once.
*/

class nPlatformStandardInput
{
public:
    /// the standard input becomes /dev/null; false when that cannot be opened (it is then closed)
    static bool Detach();
};
#endif
