#ifndef N_PLAYERFILE_H
#define N_PLAYERFILE_H
//------------------------------------------------------------------------------
/**
    @class nPlayerFile
    @ingroup Game

    The players' progression as a file from outside: loading
    "home:players.n2" with an unreadable file renamed aside, keeping at
    most MaxPlayers of the players it holds, mending a player whose
    values are missing, of the wrong type or out of range from the
    library's player prototype (one log line for each kind of mend, with
    its count), and writing the players through a temporary file renamed
    over the old one, so that a crash, a kill or a power loss while
    saving never leaves half a file. A save holds only what the next
    start reads (nHomeFile::AddressedRules): the current player first
    (only the values the game uses of it when it does not fit whole),
    then the others as long as they fit.
*/
#include <map>
#include <string>
#include <utility>
#include <vector>

class nRoot;
class nString;

class nPlayerFile
{
public:
    /// the players' file
    static const char* const FileName;
    /// where an unreadable players' file is kept
    static const char* const BrokenFileName;
    /// where the players live while the game runs
    static const char* const PlayersPath;
    /// the library's player prototype every saved player is mended from
    static const char* const LibraryPlayer;
    /// the most players a file may bring; the game itself makes one
    static const int MaxPlayers = 16;

    /**
        Loads the file as "/usr/players". Results: the node, or 0 when
        there is no file or it cannot be read; maySave is false when a
        save must not or cannot replace the file. Side effects: an existing
        "/usr/players" goes first; the first player is mended from the
        library's; a file that cannot be read (or is larger than any the
        game writes, or holds a name its scripts cannot address, or a first
        player that, mended, would not fit a save) is renamed to
        BrokenFileName; so is one
        holding more than MaxPlayers players, after its first MaxPlayers
        are kept; notice says so, or why progress cannot be saved (it is
        left empty otherwise).
    */
    static nRoot* Load(nString& notice, bool& maySave);

    /**
        Saves "/usr/players" in the binary format to a temporary file that
        then replaces the players' file. Only what the next start reads is
        written: when all the players would not fit its rules, the current
        player (the match's, else the first) and then the others in their
        order as long as they fit, at most MaxPlayers; the players left
        out are named in the log and stay in memory. Results: true when
        written (or when there are no players); false, reported, when not
        (also when the current player alone does not fit), and the old
        file is left as it was.
    */
    static bool Save();

    /**
        Mends one saved player from the library's prototype: every value
        the library's player holds that the saved one lacks, holds in
        another type or holds out of its range (a float that is not finite
        or below zero, a statistic of zero, a negative count, a model that
        is no scene node) becomes a copy of the library's value.
        A "geom" must name no file outside the game's meshes.
        Results: the number of values mended, reported one line for each
        kind of mend (the value and what was wrong with it).
    */
    static int Mend(nRoot* player, nRoot* library);

    /// every child of "/usr/players" mended from the library's player, when both exist;
    /// one line for each kind of mend, with the number of players it mended
    static int MendAll();

    /// true when a save can replace the file; else notice gets why
    static bool CheckSavable(nString& notice);

    /**
        For the message of an error that ends the game: when it names a
        path below PlayersPath, the players' file those objects were read
        from may hold what caused it.
        Results: " (the players come from <the file's path>)", or empty
        when the error names no player.
    */
    static nString FaultNote(const char* error);

private:
    /// the number of values each kind of mend mended ("'health' is missing")
    using MendCounts = std::map<std::string, int>;

    /// mends one player, counting the kinds; nothing is logged
    static int MendCounted(nRoot* player, nRoot* library, MendCounts& counts);
    /// logs one line for each kind of mend
    static void LogMends(const MendCounts& counts, nRoot* library);
    /// the players of a file that may be read, or 0
    static nRoot* LoadFile();
    /// renames an unreadable file aside; true when a save may replace it now
    static bool KeepUnreadable(nString& notice);
    /// keeps the first MaxPlayers of the loaded players and the whole file aside;
    /// true when a save may replace the file now
    static bool KeepFirstPlayers(nRoot* players, nString& notice);
    /// the player a save keeps first: the match's, else the first one
    static nRoot* CurrentPlayer(nRoot* players);
    /// objects taken out of the tree for a save, each with its parent, in order
    using TakenOut = std::vector<std::pair<nRoot*, nRoot*>>;
    /**
        Leaves below players only what a save can hold: the current
        player (only the game's values of it when it does not fit whole),
        then the others in order as long as the whole still loads under
        the home files' rules, at most MaxPlayers.
        Results: what was taken out, in order (the caller puts each back
        below its parent); false in ok when even the current player's
        game values alone do not fit.
    */
    static TakenOut LeaveWhatFits(nRoot* players, bool& ok);
    /// takes out of the player what is no value of the library's player, and what lies below its values
    static TakenOut KeepGameValues(nRoot* player);
    /**
        Mends the first player (the one the game plays) from the library's.
        Results: whether it then fits a file the next start reads alone.
    */
    static bool FirstFitsOnceMended(nRoot* players);
};
#endif
