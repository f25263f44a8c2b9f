#ifndef N_HOMEFILE_H
#define N_HOMEFILE_H
//------------------------------------------------------------------------------
/**
    @class nHomeFile
    @ingroup Game

    What the game asks of a file it keeps in the home directory (the
    players' progress, the preferences) before it trusts or replaces it:
    whether it can be read at all, how to put an unreadable one aside
    without losing it, and whether a save can take its name. The paths
    are the file server's ("home:players.n2").
*/
#include "util/nstring.h"

#include <cstdint>

class nDataRules;
class nRoot;

class nHomeFile
{
public:
    /// the objects a home file may make, the one it loads into counted:
    /// a player holds a few dozen values, the preferences a handful
    static constexpr int MaxObjects = 1024;
    /// the bytes of a name or a text a home file may set: more than the
    /// game's paths and more than it can show of a name
    static constexpr int MaxString = 256;
    /// the bytes of a home file: MaxObjects objects nested as deep as
    /// they may be, with the longest names and texts, take less in either
    /// form, so every file within the counts fits; a larger one is not read
    static constexpr int64_t MaxSize = 4 * 1024 * 1024;

    /// what stands at a file's name
    enum Kind
    {
        Missing,     ///< nothing: a new file starts
        Loadable,    ///< a regular file of at most MaxSize bytes
        Unloadable,  ///< a larger file, a FIFO, a device: never opened to be read
        Directory,   ///< no file can take the name
    };

    /// what is at the path; nothing is opened that could make the caller wait
    static Kind Examine(const char* path);
    /**
        Renames the file to the aside name, so the next save cannot lose
        it; needs no disk space and never follows a link at the aside name.
        Results: true when renamed; false with the system's reason in why.
    */
    static bool SetAside(const char* path, const char* aside, nString& why);
    /// empty when a save can replace the file; otherwise the system's reason
    static nString WhyNotSavable(const char* path);
    /// the operating-system path of a file-server path, for the player to find
    static nString RealPath(const char* path);
    /**
        What a home file may do while it loads: the game writes its
        progress and preferences as tree objects holding values, with its
        Tcl server (text) or its binary server, so such a file may name
        one of those as its parser, make nroot and nenv objects and set
        their values, within MaxSize bytes, MaxObjects objects nested at
        most nDataRules::MaxNesting deep and strings of at most MaxString
        bytes, and do nothing else. A writer of a home file keeps to them
        by asking Rules().Admits(tree, why) before it saves.
    */
    static const nDataRules& Rules();
    /**
        Rules() for a file whose objects the game's scripts address by
        path words ("/usr/players/<name>/score.geti"): such a word splits
        at a dot ("J.R" would be read as the command "R/score.geti" of
        "/usr/players/J"), and a path with a blank or a character Tcl
        gives a meaning is split again where the scripts build commands,
        so a name holds only letters, digits, '-' and '_', as every name
        the game writes does.
    */
    static const nDataRules& AddressedRules();
    /**
        Loads a home file as data under the rules (Rules() when none are
        given), below the current object (nPersistServer::LoadOutsideObject).
        Results: the object it makes (named 'name', or after the file when
        0), or 0 when it broke the rules or does not load (reported).
    */
    static nRoot* Load(const char* path, const char* name, const nDataRules* rules = nullptr);
};
#endif
