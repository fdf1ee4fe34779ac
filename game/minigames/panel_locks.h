#pragma once
// What a running mini-game asks of the game panel: the hint buttons and the room button are locked while it runs,
// and a click on the hint buttons is the panel's, not an outside click. Kept in one place so that the hint
// control's own permission and hover test replace these calls in one spot.

class cGamePanel;

void SetHintButtonsAllowed(cGamePanel& panel, bool allowed);
void SetRoomButtonAllowed(cGamePanel& panel, bool allowed);
// The mouse ray hits one of the hint buttons' own models; a missing button is not hit.
bool CursorOverHintButtons(cGamePanel& panel);
