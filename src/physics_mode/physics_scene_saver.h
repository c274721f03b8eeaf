// The live physics worlds as a scene text.
#pragma once

// Fills a fresh physics scene record from the live worlds and prints it under the root
// "Scene". The text is owned by the document printer until its next print: copy it at
// once. False when text is null or printing fails.
[[nodiscard]] bool SavePhysicsSceneText(const char** text);
