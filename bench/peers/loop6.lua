local function loop(i, n)
  if i >= n then return i end
  return loop(i + 1, n)
end
print(loop(0, 1000000))
