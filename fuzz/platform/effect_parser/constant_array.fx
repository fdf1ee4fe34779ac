static const int kBones = 4;
float4x4 g_Bones[kBones];
float4x4 g_mWorldViewProj;
float4 VS(float4 p : POSITION) : POSITION { return mul(p, g_Bones[kBones - 1]); }
float4 PS() : COLOR0 { return 1; }
technique T { pass { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
