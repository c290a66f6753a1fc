#pragma once
// The entity pages that cards build by class name.

// Adds every page class of this library to the card's class registry.
void RegistrarPagines();
