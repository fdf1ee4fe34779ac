#pragma once
// A main location's progress in the player's saved game: its objects' scene state and its logic.

class cLocationForm;

class cLocationProgress
{
public:
    explicit cLocationProgress(cLocationForm* owner) : m_owner(owner) {}

    // Records the scene state and the logic of the location and its sub-locations, then writes the file.
    void Save();
    // False when the saved game has no record of this location. The scene state goes with the logic: it is
    // applied when the location's logic came back, except inside sub-locations whose logic started afresh.
    bool Restore();

private:
    cLocationForm* m_owner;
};
