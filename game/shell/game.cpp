/*
 * Drives the game from the main loop. Construction loads texts, fonts and cursors from the
 * configuration; after that Update moves input, scene, cursor and sound forward by one step, and
 * Render draws the scene, the pointer and the optional debug overlay in that order. IdleUpdate is
 * the reduced form that passes no time. LaunchLocation makes sure the windows of play exist and
 * then leaves the change of location to the starter.
 */
#include "game/shell/game.h"

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphics_text.h"
#include "engine/scene/object_manager.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_player.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/diary.h"
#include "game/panel/game_panel.h"
#include "game/panel/help_manager.h"
#include "game/profile/profile.h"
#include "game/scenario/location_loader.h"
#include "game/scenario/location_starter.h"

namespace {

// Scan codes of the cheat-mode debug keys.
constexpr int kKeyF1 = 59;
constexpr int kKeyD = 32;

// True only in the frame where the key changes to pressed: with 0 before and 1 now it holds, with
// 1 and 1 (held down) or 1 and 0 (released) it does not.
bool WentDown(const sInputState& keys, int code)
{
    return keys.current[code] != 0 && keys.current[code] != keys.previous[code];
}

} // namespace

cGame::cGame() : m_overlay(1024.0f, 768.0f, 1.0f, 2000.0f, cVector3d(0.0f, 0.0f, 0.0f))
{
    const cResourcePtr<cXmlResource> config("game_config");
    // Read before anything else here, because the cursor named "cursor" and the text "game_title"
    // used below come from this configuration.
    if (config) {
        ReadGameConfig(config->GetDocument().GetRoot());
    }
    cCursorManager& cursors = cCursorManager::Instance();
    cursors.SetupCamera();
    cursors.SetCursor("cursor");
    cursors.Show(true);
    m_menuMusic.Assign("track00menu");
    cSoundManager::Instance().PlayMusic(m_menuMusic);
    const std::u16string& title = cTextManager::Instance().GetText("game_title");
    // With no title text the window keeps the title it already has.
    if (!title.empty()) {
        cWin32Application::Instance().SetTitleW(title);
    }
}

namespace {

void ReadTexts(const cXmlNode& texts)
{
    for (const cXmlNode* text = texts.GetFirstChild(); text != nullptr; text = text->GetNext()) {
        if (text->GetName() == "text") {
            cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>(GetXmlAttribute(text, "name", "")));
        }
    }
}

void ReadFonts(const cXmlNode& fonts)
{
    for (const cXmlNode* font = fonts.GetFirstChild(); font != nullptr; font = font->GetNext()) {
        if (font->GetName() == "font") {
            // A font without an id attribute is registered under 0, so two such entries would both
            // address id 0.
            const int id = StringToInt(GetXmlAttribute(font, "id", "0"));
            cGraphicsText::Instance().SetFont(id, cResourcePtr<cFontResource>(GetXmlAttribute(font, "name", "")));
        }
    }
}

void ReadCursors(const cXmlNode& cursors)
{
    for (const cXmlNode* cursor = cursors.GetFirstChild(); cursor != nullptr; cursor = cursor->GetNext()) {
        if (cursor->GetName() != "cursor") {
            continue;
        }
        std::string name = GetXmlAttribute(cursor, "name", "");
        cCursorManager::Instance().AddCursor(name, GetXmlAttribute(cursor, "model", ""));
        std::string offset = GetXmlAttribute(cursor, "offset", "");
        // Only a cursor that gives an offset has its hotspot set here. The cursor is added first,
        // since the hotspot is stored under its name.
        if (!offset.empty()) {
            cVector3d hotspot;
            ParseVector(offset, hotspot);
            cCursorManager::Instance().SetHotspot(name, hotspot);
        }
    }
}

} // namespace

void ReadGameConfig(const cXmlNode& config)
{
    // Only direct children of the top element are looked at, in document order, and elements with
    // other names are skipped. A section may occur more than once, and each occurrence is read.
    for (const cXmlNode* element = config.GetFirstChild(); element != nullptr; element = element->GetNext()) {
        if (element->GetName() == "texts") {
            ReadTexts(*element);
        } else if (element->GetName() == "fonts") {
            ReadFonts(*element);
        } else if (element->GetName() == "cursors") {
            ReadCursors(*element);
        }
    }
}

bool cGame::IsDeviceReady()
{
    return cGraphics::Instance().IsDeviceReady();
}

cGame::~cGame()
{
    pendingLocation.clear();
}

bool cGame::Update(float step)
{
    // The overlay is updated even while it is hidden, so it has kept up with the frames when F1
    // turns it on.
    m_overlay.Update(step);
    cInputManager& input = cInputManager::Instance();
    // Input is refreshed first: the debug keys below and the dispatch to the scene both work from
    // the state of this frame.
    input.Update(step);
    if (cProfileManager::Instance().cheatMode) {
        if (WentDown(input.Keyboard(), kKeyF1)) {
            m_overlayOn = !m_overlayOn;
        }
        if (WentDown(input.Keyboard(), kKeyD)) {
            cGraphics::Instance().LogStatistics();
        }
    }
    cObjectManager& objects = cObjectManager::Instance();
    // Dispatching before the update lets the objects react to a click within the same frame, not
    // one frame later.
    objects.DispatchInput();
    objects.Update(step);
    cCursorManager::Instance().Update(step);
    cSoundManager::Instance().Update(step);
    cSoundPlayer::Instance().Update();
    return true;
}

void cGame::IdleUpdate()
{
    // A step of zero lets pending work in the scene and the sound go on without advancing time.
    // Input, the cursor and the overlay are left out.
    cObjectManager::Instance().Update(0.0f);
    cSoundManager::Instance().Update(0.0f);
    cSoundPlayer::Instance().Update();
}

void cGame::Render()
{
    cGraphics& graphics = cGraphics::Instance();
    // Beginning the frame clears it to opaque black.
    graphics.BeginFrame();
    // Drawing order decides what covers what: the pointer goes over the scene, and the overlay
    // over both.
    cObjectManager::Instance().Render();
    // The pointer is drawn into the picture, so it scales with it in a window of any size.
    cCursorManager::Instance().Render();
    if (m_overlayOn) {
        m_overlay.Draw();
    }
    graphics.EndFrame();
}

void EnsurePlayWindows()
{
    // Runs on the main thread, so the windows may go straight under the camera.
    if (cGamePanel::Get() == nullptr) {
        // The pointer is not kept, because the window is found again through Get(). The test above
        // keeps a second call from building another panel; the dialog and help managers follow the
        // same pattern.
        new cGamePanel(nullptr);
    }
    if (cDialogManager::Get() == nullptr) {
        new cDialogManager(nullptr);
    }
    CreateDiary();
    if (cHelpManager::Get() == nullptr) {
        new cHelpManager(nullptr);
    }
    cLocationLoader::Create();
}

void cGame::LaunchLocation(const std::string& name)
{
    // The windows have to exist before the start, since the starter looks up the loading window as
    // soon as it is constructed. Passing false selects that window as the loading screen instead
    // of the diary.
    EnsurePlayWindows();
    StartLocation(name, false);
}
