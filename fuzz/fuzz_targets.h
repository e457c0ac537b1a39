#pragma once
#include <string>
#include <vector>

// Every input the game reads from outside, by the name of its file: the eight
// tables, the save files with a reader, and settings.json.
const std::vector<std::string>& FuzzInputKinds();

// Feeds one input to the code that reads it, as the game would (tables through
// the start-up check and the parser; saves and settings written into a scratch
// data folder and loaded by their owners in a live main scene, then a frame).
// Returns false for an unknown kind.
bool FuzzOneInput(const std::string& kind, const std::string& bytes);

// The scratch data folder and resources; call once before the first input.
void FuzzSetUp(const std::string& resourceRoot);
// Ends the live game and removes the scratch folder.
void FuzzTearDown();
