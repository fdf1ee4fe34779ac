#pragma once
// The game panel's object mover; no moves are run yet.

class cObjectMover
{
public:
    bool IsBusy() const { return busy; }
    bool busy = false;
};
