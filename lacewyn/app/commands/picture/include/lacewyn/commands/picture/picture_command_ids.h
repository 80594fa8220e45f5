#pragma once
// Command ids of picture editing: the mode switches, the picture operations, the step bar's
// pop-ups, Save Picture As and Remove Picture.
namespace lacewyn::picture_commands {

// The workflow step the mode switches go to.
inline constexpr int kPictureStep = 1;

} // namespace lacewyn::picture_commands
