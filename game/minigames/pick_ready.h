#pragma once
// Before a started game's first pick: its world transforms refreshed at once and its pick scene's camera placed,
// so that a click in the very next frame is cast through the right camera.

class cGameObject;
class cPickScene3D;

void ReadyForPicking(cGameObject& game, cPickScene3D& pick);
