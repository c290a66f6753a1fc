#pragma once
// The search panels of the record lists, registered by class name.

// Adds the entity panels of this library to the panel class registry
// (once, at start-up).
void RegistrarPanellsRecerca();
