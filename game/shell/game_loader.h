#pragma once
// The game's loading window: its stages build, on the loading thread, every window the game keeps for the
// whole run; once loaded it puts the quit question on the close button, attaches the transition effect window
// and, as the loading screen disappears, shows the main menu.

#include "game/shell/loading_window.h"

class cGameMainMenu;

class cGameLoader : public cLoadingWindow
{
public:
    static constexpr int kLastStage = 9;

    cGameLoader();
    ~cGameLoader() override;

    // Deletes the effect window, but only while it is still detached: once attached the scene owns it.
    void DeleteBuilt() override;
    void BuildStage() override;
    void OnLoaded() override;

    int GetStage() const { return m_stage; }
    cWindow* GetEffectWindow() const { return m_effect; }
    cGameMainMenu* GetMainMenu() const { return m_mainMenu; }

private:
    void BuildEffectWindow();
    void BuildGamePanel();
    void BuildDialogManager();
    void BuildMainMenu();
    void OnLoadingComplete(cGameObject* sender);

    cWindow* m_effect = nullptr;
    bool m_effectAttached = false;
    cGameMainMenu* m_mainMenu = nullptr;
    int m_stage = 0;
};

// The transition effect window the loader built (attached once loading is done); null before.
extern cWindow* g_effectWindow;
// The access word of the console when the configuration names none under "console_word".
constexpr const char* kDefaultConsoleWord = "juniper";
