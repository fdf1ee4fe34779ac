#pragma once
// Every resource kind of the engine, registered in one place: the game registers them before it reads its
// groups, and the packer before it reads a folder, so an archive holds each asset under the kind the game
// looks it up by. A new kind is added here.

void RegisterResourceKinds();
