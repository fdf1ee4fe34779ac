#pragma once
// The start of play: the start location asked for on the command line and the choice of where play begins.

#include <string>

class cGameProfile;

class cGameStart
{
public:
    // The player used when play starts with no player selected, or the command line asks for a location.
    static constexpr const char16_t* kDefaultProfile = u"Test";

    // Picks the start location and starts it: the pending location, else the saved one, else the content of
    // "startup.txt" in the working directory (untrimmed), else "location_1". A profile with the new-game
    // flag starts over first. With no player selected, the default player is made and selected.
    void StartGame();
    virtual ~cGameStart() = default;

    // Hands the chosen location over; the game starts the location starter, the bare choice only records it.
    virtual void LaunchLocation(const std::string& /*name*/) {}

    std::string pendingLocation;
    // The location the last StartGame started.
    const std::string& GetStartedLocation() const { return m_started; }

private:
    std::string m_started;
};

// The current game profile, making and selecting the default player when none is selected.
cGameProfile& EnsureCurrentGameProfile();
// The bytes of "startup.txt" up to its end or a zero byte; empty when it is missing.
std::string ReadStartupLocation();
