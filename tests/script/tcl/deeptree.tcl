# A tree 100,000 levels deep, made and walked with new and sel as a data
# file does: no step builds the path it answers with until it is read, so
# the walk costs as much as its steps, not as the square of its depth.
set depth 100000
new nroot /deep
sel /deep
for {set i 0} {$i < $depth} {incr i} {
    new nroot a
    sel a
}
puts "the deepest path has [string length [psel]] characters"
for {set i 0} {$i < $depth} {incr i} {
    sel ..
}
puts "back at [psel]"

# the answers read as the paths were when they were taken, even after a
# rename or the object's death
sel /deep/a/a
set selected [sel a]
set made [new nroot b]
set copy $selected
/deep/a/a/a.setname renamed
puts "after the rename: $selected $made $copy"
set selected [sel /deep/a/a/renamed/b]
set made [new nroot c]
sel /
delete /deep
puts "after the death: $selected $made [exists /deep]"
