#pragma once
// How a change to the database ended, for every writer of both programs
// (the roster program's changes, the update tool's phases).

// Not a Boolean on purpose: a change whose COMMIT got no reply (Incert) may
// stand, so a writer that took it for a failure would tell the user that
// nothing was stored when it was, and one that took it for a success would
// show what it meant to store rather than what is stored. Every writer says
// what it does with each: its "not stored" message belongs to NoDesat alone;
// on Incert it reads back what is stored once the database answers again.
enum class TResultatCanvi {
    Desat,    // committed: the change stands
    NoDesat,  // rolled back, refused or never begun: nothing of it stands
    Incert,   // its COMMIT got no reply: it may stand; read back once the connection is open
};
