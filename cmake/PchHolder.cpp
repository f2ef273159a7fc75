// Holds the precompiled headers that the project's targets reuse (cmake/Pch.cmake).
namespace lm_pch_holder {}
