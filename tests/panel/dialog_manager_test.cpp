// The dialog manager played frame by frame: which clouds show, the clip each was last asked to play (and whether it
// still plays), the current speaker's text and whether a dialog counts as active.

#include "engine/foundation/text/text.h"
#include "engine/scene/text_object.h"
#include "game/panel/dialog_manager.h"
#include "panel/dialog_test_support.h"
#include "panel_fixture.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

namespace {

// Ann's cloud shows its text in "cloud/text", Bob's in "text"; "mute" has no scene at all, so no motions.
std::string Clouds()
{
    const std::string clips = front_test::Clip("move_in", 0.3F) + front_test::Clip("dialogue_start", 0.1F) +
                              front_test::Clip("dialogue_stop", 0.1F) + front_test::Clip("move_out", 0.2F);
    return front_test::Scene("dialog_window_ann",
                             "<object name=\"cloud\" motion=\"still\">" + clips + "<text name=\"text\"/></object>") +
           front_test::Scene("dialog_window_bob",
                             "<object name=\"shape\" motion=\"still\">" + clips + "</object><text name=\"text\"/>") +
           front_test::Scene("skip_button", "<object name=\"skip\"/>");
}

const char* const kStrings = R"(
<group name="test">
  <dialog name="one"><phrase name=" ann " text="Hi"/></dialog>
  <dialog name="same"><phrase name="ann" text="One"/><phrase name="ann" text="Two"/></dialog>
  <dialog name="alt"><phrase name="ann" text="A1"/><phrase name="bob" text="B1"/><phrase name="ann" text="A2"/></dialog>
  <dialog name="five"><p name="ann" text="1"/><p name="bob" text="2"/><p name="ann" text="3"/><p name="bob" text="4"/>
    <p name="ann" text="5"/></dialog>
  <dialog name="sub"><phrase name="keeper" text="K"/><phrase name="bob" text="B"/></dialog>
  <dialog name="mute"><phrase name="mute" text="..."/></dialog>
</group>)";

class DialogManagerTest : public panel_test::PanelTest
{
protected:
    DialogManagerTest()
    {
        RegisterResourceKinds();
        dialogs = new cDialogManager(nullptr);
    }
    // The clouds go before the motion and scenes they hold.
    ~DialogManagerTest() override { scene_test::ClearScene(); }

    // What the frame shows, e.g. "ann:dialogue_start* bob:move_in @ann 'A1' skip active": each visible cloud with the
    // clip last asked of it ("*" while a clip plays), the current speaker and its text, the skip button.
    std::string Shown() const
    {
        std::string out;
        for (const char* speaker : {"ann", "bob", "mute", "keeper"}) {
            cWindow* cloud = dialogs->SpeakerWindow(speaker);
            if (cloud != nullptr && cloud->bag.visible) {
                const bool playing = cloud->animation->IsAnyPlaying() || cloud->motion->IsAnyPlaying();
                out += std::string(speaker) + ":" + dialogs->LastClip(cloud) + (playing ? "*" : "") + " ";
            }
        }
        if (cWindow* current = dialogs->CurrentSpeaker()) {
            cGameObject* text = current->hierarchy->FindByPath("cloud/text");
            text = text != nullptr ? text : current->hierarchy->FindChild("text");
            auto* label = dynamic_cast<cTextObject*>(text);
            out += "@" + current->name + " '" + (label != nullptr ? ToUtf8(label->text->text) : "") + "' ";
        }
        if (dialogs->bag.visible && dialogs->SkipButton() != nullptr && dialogs->SkipButton()->Parent()->bag.visible) {
            out += "skip ";
        }
        return out + (dialogs->IsActive() ? "active" : "idle");
    }

    cDialogManager* dialogs = nullptr;

private:
    front_test::cDescription m_clouds{Clouds()};
    scene_test::cTempResource m_still{"motion", "still", front_test::StillMotion()};
    std::unique_ptr<scene_test::cTempResource> m_strings = dialog_test::Strings(kStrings);
};

// One frame of a script: its step, whether the left button goes down in it, and what it shows afterwards.
struct sFrame
{
    float dt;
    bool click;
    const char* shown;
};

struct sScript
{
    const char* name;
    const char* dialog;
    bool pending = false;   // started while the manager is hidden, then shown
    bool skipAfter = false; // the skip button is pressed after the frames given in `frames`
    std::vector<sFrame> frames;
    std::vector<sFrame> afterSkip;
};

TEST_F(DialogManagerTest, PhraseScriptsFrameByFrame)
{
    const sScript scripts[] = {
        {"one phrase: no skip, a click after 0.2 s, dialogue_stop, then move_out with the cloud hidden at once",
         "one",
         false,
         false,
         {
             {0.1F, false, "ann:move_in* active"},
             {0.1F, false, "ann:move_in* active"},
             {0.1F, false, "ann:dialogue_start* @ann 'Hi' active"},
             {0.1F, true, "ann:dialogue_start @ann 'Hi' active"},
             {0.1F, true, "ann:dialogue_start @ann 'Hi' active"},
             {0.1F, true, "ann:dialogue_start @ann 'Hi' active"},
             {0.1F, true, "ann:dialogue_stop* @ann 'Hi' active"},
             {0.1F, false, "idle"},
         },
         {}},
        {"the same speaker twice: the text changes in place",
         "same",
         false,
         false,
         {
             {0.3F, false, "ann:dialogue_start* @ann 'One' skip active"},
             {0.3F, false, "ann:dialogue_start @ann 'One' skip active"},
             {0.0F, true, "ann:dialogue_start @ann 'Two' skip active"},
             {0.3F, false, "ann:dialogue_start @ann 'Two' skip active"},
             {0.0F, true, "ann:dialogue_stop* @ann 'Two' active"},
             {0.1F, false, "idle"},
         },
         {}},
        {"two speakers alternating: each change stops the old cloud and starts the new one",
         "alt",
         false,
         false,
         {
             {0.3F, false, "ann:dialogue_start* bob:move_in @ann 'A1' skip active"},
             {0.3F, false, "ann:dialogue_start bob:move_in @ann 'A1' skip active"},
             {0.0F, true, "ann:dialogue_stop* bob:dialogue_start* @bob 'B1' skip active"},
             {0.3F, false, "ann:dialogue_stop bob:dialogue_start @bob 'B1' skip active"},
             {0.0F, true, "ann:dialogue_start* bob:dialogue_stop* @ann 'A2' skip active"},
             {0.3F, false, "ann:dialogue_start bob:dialogue_stop @ann 'A2' skip active"},
             {0.0F, true, "ann:dialogue_stop* bob:move_out* @ann 'A2' active"},
             // Each cloud moves out once it is idle; the dialog ends when all are, Ann's cloud (the last speaker's)
             // hidden at once, Bob's left as it is.
             {0.1F, false, "ann:move_out* bob:move_out* @ann 'A2' active"},
             {0.1F, false, "ann:move_out* bob:move_out @ann 'A2' active"},
             {0.1F, false, "bob:move_out idle"},
         },
         {}},
        {"a dialog started while the manager is hidden starts when it shows, without skip",
         "five",
         true,
         false,
         {
             {0.3F, false, "ann:dialogue_start* bob:move_in @ann '1' active"},
         },
         {}},
        {"skip in a five-phrase dialog: the talking cloud and the one that only moved in stop, then all move out",
         "five",
         false,
         true,
         {
             {0.3F, false, "ann:dialogue_start* bob:move_in @ann '1' skip active"},
             {0.3F, false, "ann:dialogue_start bob:move_in @ann '1' skip active"},
         },
         {
             {0.0F, false, "ann:dialogue_stop* bob:dialogue_stop* @ann '1' active"},
             // Both stop together, so both move out together, and the talking cloud goes as its move_out starts.
             {0.1F, false, "bob:move_out* idle"},
         }},
        {"a cloud without motions still ends its dialog",
         "mute",
         false,
         false,
         {
             {0.1F, false, "mute:dialogue_start @mute '' active"},
             {0.3F, false, "mute:dialogue_start @mute '' active"},
             {0.0F, true, "mute:dialogue_stop @mute '' active"},
             {0.0F, false, "idle"},
         },
         {}},
        {"a dialog that the strings lack has no phrases and never runs",
         "none",
         false,
         false,
         {
             {0.1F, false, "idle"},
         },
         {}},
    };
    for (const sScript& script : scripts) {
        SCOPED_TRACE(script.name);
        // Clouds that moved out stay as they are: each script gets a manager of its own.
        delete dialogs;
        dialogs = new cDialogManager(nullptr);
        if (script.pending) {
            dialogs->StartDialog("test", script.dialog);
            EXPECT_EQ(Shown(), "idle") << "nothing starts while the manager is hidden";
            dialogs->Show();
        } else {
            dialogs->Show();
            dialogs->StartDialog("test", script.dialog);
        }
        int frame = 0;
        const auto play = [&](const std::vector<sFrame>& frames) {
            for (const sFrame& f : frames) {
                Frame(0.0F);
                Frame(f.dt, f.click);
                EXPECT_EQ(Shown(), f.shown) << "frame " << ++frame;
            }
        };
        play(script.frames);
        if (script.skipAfter) {
            dialogs->SkipButton()->FireEvent("on_click");
            play(script.afterSkip);
        }
    }
}

TEST_F(DialogManagerTest, APhraseIsDismissedOnlyByAClickMoreThanTwoTenthsOfASecondAfterItShowed)
{
    // A single step each: twenty steps of 0.01 s do not add up to 0.2 in floats.
    for (const float step : {0.2F, 0.21F}) {
        dialogs->Hide();
        dialogs->Show();
        dialogs->StartDialog("test", "same");
        Frame(0.3F);
        ASSERT_EQ(Shown(), "ann:dialogue_start* @ann 'One' skip active");
        Frame(step);
        Frame(0.0F, true);
        const bool dismissed = Shown().find("'Two'") != std::string::npos;
        EXPECT_EQ(dismissed, step > 0.2F) << step;
    }
}

TEST_F(DialogManagerTest, ChangeDialogShowsASpeakerInTheSubstituteCloudWhichMovesInOnce)
{
    dialogs->speakerMap["keeper"] = "bob";
    dialogs->Show();
    dialogs->StartDialog("test", "sub");
    ASSERT_NE(dialogs->SpeakerWindow("keeper"), nullptr) << "every speaker of the strings has a cloud";
    Frame(0.3F);
    EXPECT_EQ(Shown(), "bob:dialogue_start* @bob 'K' skip active");
    Frame(0.3F);
    Frame(0.0F, true);
    EXPECT_EQ(Shown(), "bob:dialogue_start @bob 'B' skip active") << "no stop and start between the two";
}

} // namespace
