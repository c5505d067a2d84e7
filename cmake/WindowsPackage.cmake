# Windows builds make no package yet.
