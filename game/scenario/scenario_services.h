#pragma once
// The location logic's answers to what the panel and the mini-games ask of it.

// Installs them; the game does so at start-up, before the loader builds the panel.
void InstallScenarioServices();
