#include "game/shell/game.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/graphics/graphics.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_player.h"

cGame::cGame()
{
    ReadGameConfig();
    cCursorManager& cursors = cCursorManager::Instance();
    cursors.SetupCamera();
    cursors.SetCursor("cursor");
    cursors.Show(true);
    m_menuMusic.Assign("track00menu");
    cSoundManager::Instance().PlayMusic(m_menuMusic);
    const std::u16string& title = cTextManager::Instance().GetText("game_title");
    if (!title.empty()) {
        cWin32Application::Instance().SetTitleW(title);
    }
}

void cGame::ReadGameConfig()
{
    cResourcePtr<cXmlResource> config("game_config");
    if (!config) {
        return;
    }
    for (const cXmlNode* element = config->GetDocument().GetRoot().GetFirstChild(); element != nullptr;
         element = element->GetNext()) {
        if (element->GetName() == "cursors") {
            ReadCursors(*element);
        }
        if (element->GetName() != "texts") {
            continue;
        }
        for (const cXmlNode* text = element->GetFirstChild(); text != nullptr; text = text->GetNext()) {
            if (text->GetName() == "text") {
                cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>(GetXmlAttribute(text, "name", "")));
            }
        }
    }
}

void cGame::ReadCursors(const cXmlNode& cursors)
{
    for (const cXmlNode* cursor = cursors.GetFirstChild(); cursor != nullptr; cursor = cursor->GetNext()) {
        if (cursor->GetName() != "cursor") {
            continue;
        }
        std::string name = GetXmlAttribute(cursor, "name", "");
        cCursorManager::Instance().AddCursor(name, GetXmlAttribute(cursor, "model", ""));
        std::string offset = GetXmlAttribute(cursor, "offset", "");
        if (!offset.empty()) {
            cVector3d hotspot;
            ParseVector(offset, hotspot);
            cCursorManager::Instance().SetHotspot(name, hotspot);
        }
    }
}

bool cGame::IsDeviceReady()
{
    return cGraphics::Instance().IsDeviceReady();
}

bool cGame::Update(float step)
{
    cInputManager::Instance().Update(step);
    cSoundManager::Instance().Update(step);
    cSoundPlayer::Instance().Update();
    cCursorManager::Instance().Update(step);
    return true;
}

void cGame::IdleUpdate()
{
    cSoundManager::Instance().Update(0.0f);
    cSoundPlayer::Instance().Update();
}

void cGame::Render()
{
    cGraphics& graphics = cGraphics::Instance();
    // Beginning the frame clears it to opaque black.
    graphics.BeginFrame();
    // The pointer is drawn into the picture, so it scales with it in a window of any size.
    cCursorManager::Instance().Render();
    graphics.EndFrame();
}
