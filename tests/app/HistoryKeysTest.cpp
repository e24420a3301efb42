// The keyboard's undo and redo in the window: which keys they are, and that they press the stage's
// buttons only when those would take a tap and no text field is being edited.
#include <gtest/gtest.h>

#include "app/GameHost.hpp"
#include "app/HistoryKeys.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/HistoryStates.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using app::HistoryKey;

TEST(HistoryKeys, CtrlZUndoesAndCtrlShiftZOrCtrlYRedo) {
    struct Case {
        char key;
        bool ctrl, shift;
        HistoryKey expected;
    };
    // Shift matters only together with z: ctrl+shift+z redoes, but ctrl+shift+y does nothing.
    // Without ctrl neither letter acts, so plain typing is left alone.
    const Case cases[] = {
        {'z', true, false, HistoryKey::Undo},  {'z', true, true, HistoryKey::Redo},
        {'y', true, false, HistoryKey::Redo},  {'z', false, false, HistoryKey::None},
        {'y', false, false, HistoryKey::None}, {'y', true, true, HistoryKey::None},
        {'x', true, false, HistoryKey::None},  {0, true, false, HistoryKey::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::historyKeyFor(c.key, c.ctrl, c.shift), c.expected)
            << c.key << " ctrl " << c.ctrl << " shift " << c.shift;
}

TEST(HistoryKeys, TheKeysPressTheButtonsButLeaveATextFieldBeingEditedAlone) {
    testsupport::TempDir dir;
    app::HostConfig config = testsupport::stageConfig(dir.path());
    app::GameHost host(config);
    ASSERT_FALSE(host.start());
    host.frame();
    platform::Scene* scene = host.engine().activeScene();
    auto* jeans = scene->findIncludingInactive("JeansBTN")->get<game::BTN_Instantiate>();
    // A reference to the static counter, not a copy, so each check below reads the value as it
    // stands at that moment.
    const int& state = game::HistoryStates::HistoryStateVersion;

    // The result tells whether a button was pressed. With the history at its first state undo is
    // refused, and the counter stays at 1.
    EXPECT_FALSE(app::pressHistoryKey(host, HistoryKey::Undo)) << "nothing to undo yet";
    EXPECT_EQ(state, 1);
    // Puts the jeans on directly, without a tap, which records the second state that undo needs.
    jeans->TurnItemOn();
    ASSERT_EQ(state, 2);

    platform::SceneObject* canvas = scene->findIncludingInactive("Canvas");
    platform::SceneObject* fieldObject = scene->create("NameField", canvas);
    fieldObject->add<platform::RectTransform>();
    auto* field = fieldObject->add<platform::InputField>();
    host.input().setSelected(fieldObject);
    field->beginEdit();
    // Makes sure that the field really is in editing; otherwise the refusal below would prove
    // nothing about text fields.
    ASSERT_TRUE(field->isEditing());
    EXPECT_FALSE(app::pressHistoryKey(host, HistoryKey::Undo)) << "the keys belong to the text";
    EXPECT_EQ(state, 2);
    // Editing has to end before the next press. The same undo that was just refused now goes
    // through, so it was the editing that held it back.
    field->endEdit();

    EXPECT_TRUE(app::pressHistoryKey(host, HistoryKey::Undo));
    EXPECT_EQ(state, 1);
    // Redo returns from state 1 to state 2, the newest one, which is why the next redo is refused.
    EXPECT_TRUE(app::pressHistoryKey(host, HistoryKey::Redo));
    EXPECT_EQ(state, 2);
    EXPECT_FALSE(app::pressHistoryKey(host, HistoryKey::Redo)) << "nothing left to redo";
    EXPECT_FALSE(app::pressHistoryKey(host, HistoryKey::None));
}
