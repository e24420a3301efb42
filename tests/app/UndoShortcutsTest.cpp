// The keyboard's undo and redo in the window: which keys they are, and that they press the stage's
// buttons only when those would take a tap and no text field is being edited.
#include <gtest/gtest.h>

#include "app/GameHost.hpp"
#include "app/UndoShortcuts.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Ui.hpp"
#include "saving/HistoryStates.hpp"
#include "stage/ActiveItems.hpp"
#include "stage/BTN_Instantiate.hpp"
#include "support/ScriptRun.hpp"
#include "support/TempDir.hpp"

using app::UndoShortcut;

TEST(UndoShortcuts, CtrlZUndoesAndCtrlShiftZOrCtrlYRedo) {
    struct Case {
        char key;
        bool ctrl, shift;
        UndoShortcut expected;
    };
    // Shift turns Ctrl+Z into redo but makes Ctrl+Y nothing, and neither letter counts without
    // Ctrl. A key of 0 gives None even with Ctrl held.
    const Case cases[] = {
        {'z', true, false, UndoShortcut::Undo},  {'z', true, true, UndoShortcut::Redo},
        {'y', true, false, UndoShortcut::Redo},  {'z', false, false, UndoShortcut::None},
        {'y', false, false, UndoShortcut::None}, {'y', true, true, UndoShortcut::None},
        {'x', true, false, UndoShortcut::None},  {0, true, false, UndoShortcut::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::undoShortcutFor(c.key, c.ctrl, c.shift), c.expected)
            << c.key << " ctrl " << c.ctrl << " shift " << c.shift;
}

TEST(UndoShortcuts, TheKeysPressTheButtonsButLeaveATextFieldBeingEditedAlone) {
    testsupport::TempDir dir;
    app::HostConfig config = testsupport::stageConfig(dir.path());
    app::GameHost host(config);
    ASSERT_FALSE(host.start());
    host.frame();
    platform::Scene* scene = host.engine().activeScene();
    auto* jeans = scene->findIncludingInactive("JeansBTN")->get<game::BTN_Instantiate>();
    // A reference, not a copy: the checks below must see the version move as the jeans go on and
    // undo runs.
    const int& state = game::HistoryStates::HistoryStateVersion;

    // The stage starts at state 1, not 0, and a refused undo must leave it there.
    EXPECT_FALSE(app::pressUndoShortcut(host, UndoShortcut::Undo)) << "nothing to undo yet";
    EXPECT_EQ(state, 1);
    // Puts the jeans on without a tap and records state 2, so from here an undo has somewhere to
    // go.
    jeans->TurnItemOn();
    ASSERT_EQ(state, 2);

    platform::SceneObject* canvas = scene->findIncludingInactive("Canvas");
    platform::SceneObject* fieldObject = scene->create("NameField", canvas);
    fieldObject->add<platform::RectTransform>();
    auto* field = fieldObject->add<platform::InputField>();
    host.input().setSelected(fieldObject);
    field->beginEdit();
    ASSERT_TRUE(field->isEditing());
    // An undo is available now, at state 2, so the refusal comes from the field being edited. The
    // same call returns true once endEdit has run.
    EXPECT_FALSE(app::pressUndoShortcut(host, UndoShortcut::Undo)) << "the keys belong to the text";
    EXPECT_EQ(state, 2);
    field->endEdit();

    EXPECT_TRUE(app::pressUndoShortcut(host, UndoShortcut::Undo));
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(app::pressUndoShortcut(host, UndoShortcut::Redo));
    EXPECT_EQ(state, 2);
    EXPECT_FALSE(app::pressUndoShortcut(host, UndoShortcut::Redo)) << "nothing left to redo";
    // None, the mapping's answer for other keys, is accepted and reports that nothing was pressed.
    EXPECT_FALSE(app::pressUndoShortcut(host, UndoShortcut::None));
}
